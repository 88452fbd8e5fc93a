// The functional dependencies that hold in a table of data: every minimal
// X -> A with A outside X, found without trying every subset of columns.
//
// X -> A holds exactly when every two rows that differ on A differ on some
// column of X. So the minimal left sides of A are the minimal sets that
// meet every difference set (the columns on which two rows differ) holding
// A, with A taken out: the minimal transversals of those sets. Comparing
// every pair of rows is out of the question for thousands of rows; instead
// a sample of pairs (rows next to each other when sorted by a column) gives
// difference sets, their minimal transversals are the candidates, and each
// candidate is verified on every row. A candidate that fails yields the
// pairs that break it, whose difference sets refine the candidates, until
// every candidate holds. Then every minimal left side is found: a set that
// meets every difference set is one that holds.
#ifndef DESIGN_DISCOVERY_H_
#define DESIGN_DISCOVERY_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "design/AttributeSet.h"
#include "design/DataCheck.h"
#include "design/Limits.h"
#include "design/Stop.h"

namespace fdtools::design {

// The most columns discovery takes: wider tables stop at once, by width.
constexpr int kMaxDiscoveryColumns = 1024;

struct DiscoveredDependency {
  AttributeSet left;
  int right = 0;
};

struct Discovery {
  // By left side in list order (AttributeSet::listOrder), then by right
  // side: each holds in the data, has a minimal left side and a right side
  // outside it. Constant columns have the empty left side.
  std::vector<DiscoveredDependency> dependencies;
  // Set when the search stopped: what was listed holds, with minimal left
  // sides, but more may hold. `count` has the right sides finished, `of`
  // the columns.
  std::optional<Stop> stop;
  // What the search did, for benchmarks and progress: pairs of rows
  // compared, and candidates verified on every row.
  std::size_t pairsCompared = 0;
  std::size_t verifications = 0;
};

// Tables whose pairs of rows hold at most this many cells in all are
// compared pair by pair: then every difference set is known, and no
// candidate needs verifying. A few hundredths of a second.
constexpr std::uint64_t kAllPairsCells = std::uint64_t{1} << 25;

// Every minimal functional dependency that holds in `data` (empty cells as
// the data codes them), spending at most `budget`, in units of 16 row cells
// read or sets compared. Tables of at most `allPairsCells` cells in their
// pairs of rows are compared pair by pair; tests pass 0 to sample and
// verify on the smallest tables.
Discovery discoverDependencies(const DataColumns& data, WorkBudget& budget,
                               std::uint64_t allPairsCells = kAllPairsCells);

}  // namespace fdtools::design

#endif  // DESIGN_DISCOVERY_H_
