// The dependencies that hold in one table: those of F+ with both sides
// inside it. Listing them takes, for every X inside the table,
// X -> (X+ within the table), which is exponential in the worst case, so
// the work has a budget and beyond it the answer is "undecided", never a
// guess.
#ifndef DESIGN_PROJECTION_H_
#define DESIGN_PROJECTION_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "design/AttributeSet.h"
#include "design/ClosureIndex.h"
#include "design/Limits.h"
#include "design/Schema.h"
#include "design/Stop.h"

namespace fdtools::design {

struct Projection {
  std::optional<Stop> undecided;
  // A minimal cover of the dependencies that hold in the table.
  std::vector<Dependency> cover;
};

// Projects many tables under one F, indexing F once.
class Projector {
 public:
  // `cover` is a minimal cover of F; it must outlive the projector. Tables
  // with more than `maxListedLeft` left-side attributes are projected by
  // resolution.
  Projector(int attributeCount, const std::vector<Dependency>& cover,
            int maxListedLeft = kMaxProjectionLeftAttributes);

  // The work is drawn from `budget`.
  Projection project(const AttributeSet& table, WorkBudget& budget);

 private:
  int attributeCount;
  const std::vector<Dependency>& cover;
  int maxListedLeft;
  // Per attribute, the dependencies with it on the right.
  std::vector<std::vector<std::size_t>> byRight;
};

// `cover` is a minimal cover of F and `index` a closure index over it.
// The work is drawn from `budget`.
Projection projectOnto(const AttributeSet& table, int attributeCount,
                       const std::vector<Dependency>& cover,
                       ClosureIndex& index, WorkBudget& budget);

}  // namespace fdtools::design

#endif  // DESIGN_PROJECTION_H_
