// Every limit of the engine in one place, and the work budget that bounds
// each search of a run, so that the run as a whole is bounded and not only
// each search. A search takes the run's budget (or a share of it) by
// reference and spends from it; what stops it is said by a Stop.
#ifndef DESIGN_LIMITS_H_
#define DESIGN_LIMITS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace fdtools::design {

// The run's work budget and each search's share of it, in the units of the
// search's own work (closure work for keys and projections, see
// ClosureIndex::work).

// What every key, primality and projection search of one run may spend
// together: room for a few searches that each use up their own share.
constexpr std::uint64_t kRunWorkBudget = std::uint64_t{1} << 28;

// Enough for every key of schemas with thousands of attributes and
// dependencies when their keys number in the hundreds; a few tenths of a
// second.
constexpr std::uint64_t kKeyWorkBudget = std::uint64_t{1} << 26;

// The keys listed unless the request says how many.
constexpr int kDefaultMaxKeys = 10000;

// A key search's share when `maxKeys` keys may be listed: a user who asks
// for more keys than the default grants the search more work in
// proportion, and the run as much more (see runWorkBudget), while a search
// nobody asked to list more for stays within the default's bound.
constexpr std::uint64_t keyWorkBudget(int maxKeys) {
  const std::uint64_t times =
      maxKeys <= kDefaultMaxKeys
          ? 1
          : (static_cast<std::uint64_t>(maxKeys) + kDefaultMaxKeys - 1) /
                kDefaultMaxKeys;
  return kKeyWorkBudget * times;
}

// The run's budget when `maxKeys` keys may be listed.
constexpr std::uint64_t runWorkBudget(int maxKeys) {
  return kRunWorkBudget + (keyWorkBudget(maxKeys) - kKeyWorkBudget);
}

// What listing the closed sets of an Armstrong relation may spend: enough
// for every exercise (16 attributes free of dependencies take a third of
// it), and a quarter of a second past that.
constexpr std::uint64_t kArmstrongWorkBudget = std::uint64_t{1} << 24;

// What the key search of a table of data may spend, in units of 16 row
// cells visited: half a billion cells, four seconds or so when a million
// rows have keys by the hundred (each key is verified on every row).
constexpr std::uint64_t kDataKeysWorkBudget = std::uint64_t{1} << 25;

// What discovering the dependencies of a table of data may spend, in units
// of 16 row cells read or one set compared: a few seconds, the most that
// tables too wide to finish get before they stop.
constexpr std::uint64_t kDiscoveryWorkBudget = std::uint64_t{3} << 25;

// What joining the tables of a split table of data back may spend, in
// units of 16 cells made: a billion cells, a few seconds, far more than a
// lossless split of a million rows makes.
constexpr std::uint64_t kJoinBackWorkBudget = std::uint64_t{1} << 26;

// Schemas (and their tables) drawn for exercises made to order, one unit
// each: a few seconds at 8 attributes, for a combination that is rare.
constexpr std::uint64_t kGenerateWorkBudget = std::uint64_t{1} << 16;

// What settling the prime attributes of one relation may add.
constexpr std::uint64_t kPrimalityWorkBudget = std::uint64_t{1} << 25;

// What one projection may spend, in closure work (see ClosureIndex::work)
// plus an estimate of minimising what it found: a few tenths of a second.
constexpr std::uint64_t kProjectionWorkBudget = std::uint64_t{1} << 26;

// What projecting by resolution may spend: tables that need it are wide
// and their minimal covers long, so it gets about twice that.
constexpr std::uint64_t kResolutionWorkBudget = std::uint64_t{1} << 27;

// What deciding one table from evidence may spend: about a projection's.
constexpr std::uint64_t kEvidenceWorkBudget = std::uint64_t{1} << 26;

// The whole decomposition, projections and pair tests together: about
// two seconds at most.
constexpr std::uint64_t kBcnfWorkBudget = kRunWorkBudget / 2;

// What the exact projection of one table may spend in a BCNF
// decomposition: all that textbook schemas need.
constexpr std::uint64_t kBcnfProjectionWorkBudget = std::uint64_t{1} << 22;

// Cells of the rows that MVDs make, kept or not: about a quarter of a
// second.
constexpr std::uint64_t kChaseWorkBudget = std::uint64_t{1} << 25;

// The steps (see MixedImplication::basisCost) that the analyses of one run
// share: about a quarter of a second.
constexpr std::uint64_t kMultivaluedWorkBudget = std::uint64_t{1} << 25;

// Sizes past which a search takes another way or stops.

// Only the table's attributes that occur on some left side of the cover
// need to be combined: X+ is X together with the closure of that part.
// Up to 2^16 combinations are listed; past that the attributes outside the
// table are eliminated by resolution (see Elimination.h), which also gives
// a cover of what holds in the table.
constexpr int kMaxProjectionLeftAttributes = 16;

// The widest schema whose narrow tables a BCNF decomposition projects
// exactly (see decomposeBcnf).
constexpr int kMaxBcnfProjectedSchema = 64;

// Wider tables are decomposed by the pair test without trying to project
// them: the projection's preparation alone is linear in F.
constexpr int kMaxBcnfProjectedAttributes = 2 * kMaxProjectionLeftAttributes;

// 2^16 subsets of a table at most.
constexpr int kMaxMultivaluedTableAttributes = 16;

// The rows a chase with multivalued dependencies may make.
constexpr std::size_t kMaxChaseRows = 2000;

// Tableaux of more cells than this are kept by their changed cells only:
// tables of a few attributes each over thousands of attributes would take
// gigabytes as rows of every column, and nearly all of those cells never
// change.
constexpr std::size_t kMaxDenseTableauCells = std::size_t{1} << 22;

// What the steps and passes of one run may record.

// Enough for any exercise by far; a generated schema of thousands of
// dependencies stays readable and its output a few megabytes.
constexpr std::size_t kMaxSteps = 10000;

// Attribute names held by the steps of one list, in all: a step over a
// wide schema names hundreds.
constexpr std::size_t kMaxStepNames = std::size_t{1} << 18;

// How many attribute names the passes of one run may record in all, the
// reached sets included: beyond it the tests run for the verdict only. A
// chain of 10,000 attributes in one table would otherwise record 200
// million names (600 MB of text); this is about 60 MB.
constexpr std::size_t kPreservationTraceNames = std::size_t{1} << 23;

// The attribute ids that the preservation test keeps of closures within a
// table, to meet them again: 4M ids, 16 MB; past them closures are no
// longer kept, so that memory stays near the input's size.
constexpr std::size_t kMaxPreservationMemoIds = std::size_t{1} << 22;

// What is left of a budget of work that several searches of one run draw
// on.
struct WorkBudget {
  std::uint64_t left = 0;
  // All that was spent, also past what was left: what a share passes on.
  std::uint64_t spent = 0;

  // What one search may spend: what is left, but no more than `cap`.
  std::uint64_t share(std::uint64_t cap) const { return std::min(cap, left); }
  void spend(std::uint64_t amount) {
    spent += amount;
    left -= std::min(amount, left);
  }
};

// One search's share of a budget: at most `cap` of what is left. What the
// search spends from it is spent from the budget when the share ends.
class BudgetShare {
 public:
  BudgetShare(WorkBudget& budget, std::uint64_t cap)
      : budget_(budget), share_{budget.share(cap)} {}
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;
  ~BudgetShare() { budget_.spend(share_.spent); }

  WorkBudget& operator*() { return share_; }
  WorkBudget* operator->() { return &share_; }

 private:
  WorkBudget& budget_;
  WorkBudget share_;
};

}  // namespace fdtools::design

#endif  // DESIGN_LIMITS_H_
