// Exercises made to order: random schemas drawn again and again until one
// has exactly the properties asked (the number of candidate keys, the
// highest normal form, a decomposition lossless or lossy that loses so many
// dependencies), each checked by the engine that answers them, and no two
// the same even after renaming attributes. Reproducible from a seed; the
// drawing is bounded by the run's work budget.
#ifndef DESIGN_GENERATOR_H_
#define DESIGN_GENERATOR_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "design/AttributeSet.h"
#include "design/Limits.h"
#include "design/NormalForm.h"
#include "design/Schema.h"
#include "design/Stop.h"

namespace fdtools::design {

struct ExerciseProperties {
  int attributes = 6;
  // 0: as many as attributes.
  int dependencies = 0;
  std::optional<int> keys;
  std::optional<NormalFormName> form;
  // 0: no decomposition.
  int tables = 0;
  std::optional<bool> lossless;
  // Dependencies of the schema the tables do not preserve.
  std::optional<int> lost;
  bool multivalued = false;
  std::uint64_t seed = 1;
  int count = 1;
};

// Why a asked cannot be met, whatever is drawn, with the bound it breaks.
struct GenerateImpossible {
  enum class Kind {
    kAttributes,         // outside 2..`bound`
    kDependencies,       // outside 1..`bound`
    kKeys,               // more than `bound`, the most N attributes have
    kFormAttributes,     // a form below BCNF needs `bound` attributes
    kFourthNeedsMvd,     // 4NF exactly needs multivalued dependencies
    kTables,             // outside 2..`bound` (the attributes)
    kNeedsTables,        // lossless, lossy or lost without tables
    kLost,               // more lost than the `bound` dependencies
    kCount,              // outside 1..`bound`
  };
  Kind kind;
  long long bound = 0;
};

std::optional<GenerateImpossible> impossible(const ExerciseProperties& asked);

// One exercise over attributes 0..attributes-1.
struct GeneratedVariant {
  int attributes = 0;
  std::vector<Dependency> dependencies;
  std::vector<Dependency> multivalued;
  std::vector<AttributeSet> tables;
};

struct Generated {
  std::vector<GeneratedVariant> variants;
  // Schemas drawn and checked in all.
  std::uint64_t drawn = 0;
  // Set when the budget ran out before `count` variants.
  std::optional<Stop> stop;
};

// Variants for `asked` (which impossible() passed), drawing one unit of
// `budget` per schema checked.
Generated generate(const ExerciseProperties& asked, WorkBudget& budget);

// What telling two exercises apart up to renaming compares: the same for
// two variants exactly when one is the other with its attributes renamed
// (and its dependencies and tables in another order). Wide variants whose
// attributes cannot be told apart by how they are used fall back to that
// use alone, which may take two different ones for the same, never the
// reverse.
std::vector<std::uint64_t> renamingForm(const GeneratedVariant& variant);

}  // namespace fdtools::design

#endif  // DESIGN_GENERATOR_H_
