// Dependencies and keys in a table of data: whether an FD or MVD holds in
// rows of values, with the first rows that break it, and the minimal sets
// of columns on which no two rows agree. Values are codes per column (equal
// codes, equal values); the reader of the data spells them. Rows are
// grouped by refining partitions column by column, never by comparing
// every pair of rows, so that a million rows take a fraction of a second
// per dependency.
#ifndef DESIGN_DATACHECK_H_
#define DESIGN_DATACHECK_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "design/AttributeSet.h"
#include "design/Limits.h"
#include "design/Stop.h"

namespace fdtools::design {

using Code = std::uint32_t;

// A table of data by column.
struct DataColumns {
  std::size_t rowCount = 0;
  // codes[c][r]: row r's value in column c, below cardinality[c].
  std::vector<std::vector<Code>> codes;
  std::vector<Code> cardinality;
  // The code of the empty value in each column, or nullopt where no cell
  // is empty.
  std::vector<std::optional<Code>> emptyCode;

  int columnCount() const { return static_cast<int>(codes.size()); }
};

// The same data with every empty cell a value of its own, equal to no
// other cell: the rule of SQL's NULL rather than of the empty string.
DataColumns withEmptyCellsDistinct(DataColumns data);

// Rows numbered by their values on a set of columns: two rows have the
// same label exactly when they agree on every column of the set. Labels
// are below `count`; with no columns every row has label 0.
struct RowLabels {
  std::vector<Code> label;
  Code count = 0;
};
RowLabels labelRows(const DataColumns& data, const std::vector<int>& columns);

// How a dependency fares in the data. Row numbers count from 0.
struct DataDependencyResult {
  bool holds = true;
  // An FD that fails: the first row that disagrees on the right side with
  // an earlier row agreeing on the left side, after that earlier row (the
  // first row of its group). An MVD X ->> Y that fails: rows i and j that
  // agree on X, such that no row has i's values on X and Y and j's on the
  // rest; i is the first row for which such a j exists, j the first such.
  std::vector<std::size_t> rows;
  // For a failing MVD, the missing row: a code per column of the context
  // (see checkMultivalued), in its order.
  std::vector<Code> missingRow;
};

// Whether `left` -> `right` (column ids) holds.
DataDependencyResult checkFunctional(const DataColumns& data,
                                     const std::vector<int>& left,
                                     const std::vector<int>& right);

// Whether `left` ->> `right` holds in the data's projection onto `context`
// (the relation's columns, ascending, holding both sides): the rest of the
// relation is `context` without `left` and `right`.
DataDependencyResult checkMultivalued(const DataColumns& data,
                                      const std::vector<int>& left,
                                      const std::vector<int>& right,
                                      const std::vector<int>& context);

struct DataKeys {
  // Minimal sets of columns on which no two rows agree, in list order
  // (AttributeSet::listOrder). With fewer than two rows, the empty set.
  std::vector<AttributeSet> keys;
  // Two rows equal in every column, the first such pair: then no set of
  // columns is a key.
  std::optional<std::pair<std::size_t, std::size_t>> duplicate;
  // Set when the search stopped: `keys` are keys, but there may be more.
  std::optional<Stop> stop;
};

// The candidate keys of the data. Pairs of rows that agree on a set show
// it is no key; the minimal sets that no such pair agrees on are the
// candidates, each verified on every row, and a failed verification adds
// the pairs it met (a sample of pairs first, then only what verification
// finds). Stops after `maxKeys` keys or when `budget` (in row cells
// visited) runs out; stopped before any key, it still gives one, found by
// dropping columns from all of them, where that is cheap.
DataKeys dataKeys(const DataColumns& data, int maxKeys, WorkBudget& budget);

}  // namespace fdtools::design

#endif  // DESIGN_DATACHECK_H_
