// Tables of data split and joined back: the distinct rows of a table's
// projections, and whether their natural join gives exactly the distinct
// rows of the table, as the join tool would join them.
#ifndef DESIGN_DATAJOIN_H_
#define DESIGN_DATAJOIN_H_

#include <cstddef>
#include <optional>
#include <vector>

#include "design/DataCheck.h"
#include "design/Limits.h"
#include "design/Stop.h"

namespace fdtools::design {

// The first row of each distinct combination of values on `columns`, in
// row order.
std::vector<std::size_t> distinctRows(const DataColumns& data,
                                      const std::vector<int>& columns);

struct JoinBack {
  // The join has exactly the distinct rows of the data.
  bool equal = false;
  std::size_t joinedRows = 0;
  std::size_t distinctRows = 0;
  // Set when the join stopped before it ended (`count` rows reached):
  // then `equal` is false and `joinedRows` what was reached.
  std::optional<Stop> stop;
};

// The natural join of the distinct projections of `data` onto `tables`
// (column ids, together every column), compared with the distinct rows of
// `data`. Tables are joined in an order that keeps the rows few: first
// the one with most columns, then each time the one sharing most columns
// with those joined. Spends from `budget` a unit per 16 cells made.
JoinBack joinProjections(const DataColumns& data,
                         const std::vector<std::vector<int>>& tables,
                         WorkBudget& budget);

}  // namespace fdtools::design

#endif  // DESIGN_DATAJOIN_H_
