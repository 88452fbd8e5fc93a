// Armstrong relations: one relation that satisfies exactly the FDs that a
// set F implies. Every implied FD holds in it and every other FD over R
// fails, so it shows the whole of F+ as data (Beeri, Dowd, Fagin and
// Statman; Mannila and Raiha): a base row, and one row per meet-irreducible
// closed set, which agrees with the base row exactly there.
#ifndef DESIGN_ARMSTRONG_H_
#define DESIGN_ARMSTRONG_H_

#include <optional>
#include <vector>

#include "design/AttributeSet.h"
#include "design/Limits.h"
#include "design/Schema.h"
#include "design/Stop.h"
#include "design/Witness.h"

namespace fdtools::design {

struct ArmstrongRelation {
  // Over every attribute; row 0 is the base row, row i + 1 that of the
  // closed set `closedSets[i]`.
  Witness relation;
  // The meet-irreducible closed sets other than every attribute, in the
  // order the closed sets were listed.
  std::vector<AttributeSet> closedSets;
  // The fewest rows any Armstrong relation of F has: the smallest s with
  // s(s-1)/2 at least the number of meet-irreducible closed sets, since
  // each must be where two rows agree.
  int lowerBound = 1;
  // Set when the listing of closed sets stopped at the budget: then the
  // relation is not given.
  std::optional<Stop> stop;
};

// Lists the closed sets of F over `attributeCount` attributes in lectic
// order (Ganter's next closure), keeping the meet-irreducible ones, and
// spends the closures' work from `budget`.
ArmstrongRelation armstrongRelation(int attributeCount,
                                    const std::vector<Dependency>& dependencies,
                                    WorkBudget& budget);

}  // namespace fdtools::design

#endif  // DESIGN_ARMSTRONG_H_
