// The whole design audit of one schema: each answer computed on first use
// and kept, so that a report shares the cover, the keys and the closure
// index between its parts, and a check reuses what the audit found.
#ifndef DESIGN_AUDIT_H_
#define DESIGN_AUDIT_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/Chase.h"
#include "design/ClosureIndex.h"
#include "design/Cover.h"
#include "design/FourthNormalForm.h"
#include "design/Keys.h"
#include "design/Limits.h"
#include "design/Multivalued.h"
#include "design/NormalForm.h"
#include "design/Preservation.h"
#include "design/Schema.h"

namespace fdtools::design {

struct NormalForms {
  NormalFormResult schema;
  std::vector<NormalFormResult> tables;
};

// A fact about the input or the answers worth telling the reader.
struct Warning {
  enum class Kind {
    // The decomposition is the one table of every attribute.
    kNoTables,
    // `attributes` lie in no table.
    kUncoveredAttributes,
    // The schema's key enumeration stopped (`stop`); `attributes` are the
    // prime ones it found, every attribute when the keys listed hold them
    // all (then the prime attributes are known all the same).
    kKeysIncomplete,
  };
  Kind kind;
  AttributeSet attributes;
  std::optional<Stop> stop;
};

class Audit {
 public:
  // `schema` must outlive the audit. `maxKeys` (at least 1) stops each key
  // enumeration.
  explicit Audit(const Schema& schema, int maxKeys = kDefaultMaxKeys);

  const Schema& schema() const { return schema_; }
  // For commands that compare dependency sets only: no warnings about the
  // tables.
  void ignoreTables() { tablesIgnored = true; }
  int maxKeys() const { return maxKeys_; }
  // The steps of cover() and of lossless(), whenever they are asked: a
  // part computed earlier without its steps is computed again with them
  // (the same answer), so the order of the questions does not matter. The
  // chase records no steps with MVDs: then nullptr.
  const StepList<CoverStep>& coverSteps();
  const ChaseSteps* chaseSteps();
  // What is worth a warning, in a fixed order, given what has been
  // computed so far: ask after the answers.
  std::vector<Warning> warnings() const;

  // The run's work budget, which every search of the audit draws on, and
  // the one of the analyses under MVDs, counted in basis steps.
  WorkBudget& budget() { return searchBudget; }
  WorkBudget& multivaluedBudget() { return mixedBudget; }

  // Over the schema's dependencies.
  ClosureIndex& index();
  AttributeSet closure(const AttributeSet& start);
  const std::vector<Dependency>& cover();
  // The keys under every dependency given, FDs and MVDs together, where
  // the schema is narrow enough to analyse under the MVDs; else under the
  // FDs alone. Which of the two, after keys() was asked:
  const KeySet& keys();
  bool keysUnderMultivalued() const { return keysUnderMultivalued_; }
  // Implication under the FDs and MVDs together.
  const MixedImplication& mixed();
  // The schema's own form and each table's; with MVDs, up to 4NF. `brief`
  // answers need no key list: the schema's form is then decided without
  // enumerating its keys where that settles it, the same form and
  // violations as with them.
  NormalForms normalForms(bool brief = false);
  const std::vector<NormalFormResult>& tableForms(bool brief = false);
  // The full chase, with its final tableau; MVDs add rows.
  const ChaseResult& lossless();
  const std::vector<DependencyPreservation>& preservation();

 private:
  const Schema& schema_;
  int maxKeys_;
  bool tablesIgnored = false;
  std::optional<StepList<CoverStep>> coverSteps_;
  std::optional<ChaseSteps> chaseSteps_;
  std::unique_ptr<ClosureIndex> index_;
  std::unique_ptr<MixedImplication> mixed_;
  // The schema's own form under the MVDs, also that of a table of every
  // attribute.
  const NormalFormResult& mixedSchemaForm();
  std::optional<NormalFormResult> mixedSchemaForm_;
  // The schema's form under the FDs, from its key list or, brief, without
  // it where that settles it.
  const NormalFormResult& schemaForm(bool brief);
  std::optional<NormalFormResult> schemaForm_;
  // Shared by every analysis of a table under the MVDs.
  WorkBudget mixedBudget{kMultivaluedWorkBudget};
  // Shared by every key and primality search of the audit; more when more
  // keys may be listed.
  WorkBudget searchBudget;
  std::optional<std::vector<Dependency>> cover_;
  std::optional<KeySet> keys_;
  bool keysUnderMultivalued_ = false;
  std::optional<std::vector<NormalFormResult>> tableForms_;
  std::optional<ChaseResult> lossless_;
  std::optional<std::vector<DependencyPreservation>> preservation_;
};

}  // namespace fdtools::design

#endif  // DESIGN_AUDIT_H_
