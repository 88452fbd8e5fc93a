// Small relation instances that show a negative answer in data: rows a
// reader can check with their own eyes. Values are numbers per column (0,
// 1, ...), equal exactly where the rows must agree; the report spells them.
#ifndef DESIGN_WITNESS_H_
#define DESIGN_WITNESS_H_

#include <optional>
#include <vector>

#include "design/AttributeSet.h"
#include "design/Chase.h"

namespace fdtools::design {

struct Witness {
  // Attribute ids, ascending.
  std::vector<int> columns;
  // rows[r][c]: the value of row r in column columns[c].
  std::vector<std::vector<int>> rows;
  // For a lossy join, the row that the join of the rows' projections onto
  // the tables holds and the rows do not; else empty.
  std::vector<int> joinedRow;
};

// Two rows over `columns` that agree exactly on `agree` (within them).
// With `agree` the closure of X under a set G, they satisfy every
// dependency of G and break X -> A for each A outside it: the witness of a
// dependency that G does not imply, and with G the schema's own, of the
// redundancy that X -> A allows where X is no superkey. With `agree` the
// set a preservation test reached from X, each table's projection of them
// satisfies every dependency that holds in that table, while X -> A fails
// for each A outside it.
Witness twoRowsAgreeingOn(const AttributeSet& columns,
                          const AttributeSet& agree);

// The final tableau of a chase that found the join lossy, as data: it
// satisfies the dependencies chased, each table's row projects to the
// distinguished values on the table, so the join of the projections holds
// the row of distinguished values, which no row of the tableau is. Nullopt
// for a lossless or undecided chase, or a tableau kept by its changed cells
// only.
std::optional<Witness> lossyJoinWitness(int attributeCount,
                                        const ChaseResult& result);

// Under FDs and MVDs: rows that satisfy them all, the first two agreeing
// exactly on the closure of `agree` (the chase of two rows that agree on
// it, run to the end; the MVDs add the rest). Nullopt when the chase stops
// at its limits, or when the closure is every attribute.
std::optional<Witness> chasedRows(int attributeCount, const AttributeSet& agree,
                                  const std::vector<Dependency>& functional,
                                  const std::vector<Dependency>& multivalued);

}  // namespace fdtools::design

#endif  // DESIGN_WITNESS_H_
