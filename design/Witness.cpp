#include "design/Witness.h"

#include <map>

namespace fdtools::design {

Witness twoRowsAgreeingOn(const AttributeSet& columns,
                          const AttributeSet& agree) {
  Witness witness;
  witness.columns = columns.ids();
  witness.rows.assign(2, std::vector<int>(witness.columns.size(), 0));
  for (std::size_t c = 0; c < witness.columns.size(); ++c) {
    if (!agree.contains(witness.columns[c])) witness.rows[1][c] = 1;
  }
  return witness;
}

namespace {

// A tableau as data: per column, the distinguished symbol is value 0 and
// every other symbol the next value in the order its rows come.
Witness asData(int attributeCount,
               const std::vector<std::vector<int>>& tableau) {
  Witness witness;
  for (int a = 0; a < attributeCount; ++a) witness.columns.push_back(a);
  std::vector<std::map<int, int>> values(
      static_cast<std::size_t>(attributeCount));
  for (std::size_t c = 0; c < values.size(); ++c) values[c][0] = 0;
  for (const std::vector<int>& symbols : tableau) {
    std::vector<int> row;
    for (std::size_t c = 0; c < symbols.size(); ++c) {
      const auto [it, isNew] =
          values[c].emplace(symbols[c], static_cast<int>(values[c].size()));
      row.push_back(it->second);
    }
    witness.rows.push_back(std::move(row));
  }
  return witness;
}

}  // namespace

std::optional<Witness> lossyJoinWitness(int attributeCount,
                                        const ChaseResult& result) {
  if (result.lossless || result.undecided || result.compact ||
      result.tableau.empty()) {
    return std::nullopt;
  }
  Witness witness = asData(attributeCount, result.tableau);
  witness.joinedRow.assign(witness.columns.size(), 0);
  return witness;
}

std::optional<Witness> chasedRows(int attributeCount, const AttributeSet& agree,
                                  const std::vector<Dependency>& functional,
                                  const std::vector<Dependency>& multivalued) {
  // The first row distinguished everywhere, the second only on `agree`.
  const ChaseResult result = chaseWithMultivalued(
      attributeCount, {AttributeSet::all(attributeCount), agree}, functional,
      multivalued, kMaxChaseRows, true);
  // With every attribute in the closure the two rows become one.
  if (result.undecided || result.tableau.size() < 2) return std::nullopt;
  return asData(attributeCount, result.tableau);
}

}  // namespace fdtools::design
