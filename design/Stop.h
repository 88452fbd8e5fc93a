// How a result stopped short of the whole, as facts: which search, stopped
// by which limit, and how far it had come. Every result that can stop short
// says so with one: an answer left undecided, a key list cut, a cover not
// listed, a chase that outgrew its limits. No value means the result is
// whole; a value is never a guess in its place. The words are the
// report's (report/Wording.h).
#ifndef DESIGN_STOP_H_
#define DESIGN_STOP_H_

#include <cstddef>

namespace fdtools::design {

struct Stop {
  enum class Search {
    kKeys,
    kChase,
    // The analysis of a table under FDs and MVDs together.
    kMultivalued,
    // Listing what holds in a table by closing its subsets.
    kProjection,
    // Projecting by eliminating the attributes outside the table.
    kResolution,
    kBcnfDecomposition,
    // The normal-form test of a relation over its cover: `count` of `of`
    // dependencies tested.
    kNormalFormTest,
    // Recording the steps of an answer for a worked solution.
    kSteps,
    // Listing the closed sets for an Armstrong relation: `count` listed.
    kArmstrong,
    // The candidate keys of a table of data: `count` verified.
    kDataKeys,
    // Drawing exercises to order: `count` made of `of` asked.
    kGenerate,
    // The dependencies that hold in a table of data: `count` of `of`
    // columns finished as right sides (kWorkBudget), or `count` columns of
    // at most `of` (kWidth).
    kDiscovery,
    // Joining the tables of a split table of data back: `count` rows made.
    kJoinBack,
  };
  enum class Limit {
    // The search's share of the run's work budget.
    kWorkBudget,
    // The key limit, `count` keys.
    kMaxKeys,
    // The chase's limit of `count` rows.
    kRows,
    // Tables of more attributes than the search decides; `count` has the
    // table's.
    kWidth,
    // The keys of a table whose projection stopped: only one was found.
    kUnprojected,
    // The length of a list: `count` items or `of` attribute names.
    kLength,
  };
  // What the stop leaves unknown, for a normal form that it left
  // undecided: which attributes are prime; whether a relation not in 3NF
  // is in 2NF; whether one not in BCNF is in 3NF.
  enum class Unknown { kNothing, kPrimeAttributes, kSecondForm, kThirdForm };
  // Which part of a check stopped.
  enum class Part { kWhole, kLosslessJoin, kTable };

  Search search = Search::kKeys;
  Limit limit = Limit::kWorkBudget;
  // As the limit says: keys, rows, or the table's attributes (for
  // kWorkBudget of kChase the rows reached, of kMultivalued and
  // kResolution the table's attributes, of kResolution those on left
  // sides).
  std::size_t count = 0;
  std::size_t of = 0;
  Unknown unknown = Unknown::kNothing;
  Part part = Part::kWhole;
  // For Part::kTable.
  int table = -1;
};

}  // namespace fdtools::design

#endif  // DESIGN_STOP_H_
