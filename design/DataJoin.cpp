#include "design/DataJoin.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace fdtools::design {
namespace {

// Rows of codes, each of one width, one after another.
struct Rows {
  std::size_t width = 0;
  std::vector<Code> cells;

  std::size_t count() const { return width == 0 ? 0 : cells.size() / width; }
  const Code* row(std::size_t r) const { return cells.data() + r * width; }
};

std::uint64_t hashCodes(const Code* codes, const std::vector<int>& at) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull;
  for (const int k : at) {
    hash = (hash ^ codes[k]) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  }
  return hash;
}

// Rows as keys of a hash set, by their values at `at`.
struct RowKey {
  const Rows* rows;
  const std::vector<int>* at;
  std::size_t operator()(std::size_t r) const {
    return static_cast<std::size_t>(hashCodes(rows->row(r), *at));
  }
  bool operator()(std::size_t a, std::size_t b) const {
    const Code* x = rows->row(a);
    const Code* y = rows->row(b);
    return std::all_of(at->begin(), at->end(),
                       [&](int k) { return x[k] == y[k]; });
  }
};

Rows project(const DataColumns& data, const std::vector<int>& columns) {
  Rows rows;
  rows.width = columns.size();
  for (const std::size_t r : distinctRows(data, columns)) {
    for (const int c : columns) rows.cells.push_back(data.codes[c][r]);
  }
  return rows;
}

}  // namespace

std::vector<std::size_t> distinctRows(const DataColumns& data,
                                      const std::vector<int>& columns) {
  const RowLabels labels = labelRows(data, columns);
  std::vector<bool> seen(labels.count);
  std::vector<std::size_t> first;
  for (std::size_t r = 0; r < data.rowCount; ++r) {
    if (seen[labels.label[r]]) continue;
    seen[labels.label[r]] = true;
    first.push_back(r);
  }
  return first;
}

JoinBack joinProjections(const DataColumns& data,
                         const std::vector<std::vector<int>>& tables,
                         WorkBudget& budget) {
  JoinBack result;
  const int m = data.columnCount();
  std::vector<int> every(static_cast<std::size_t>(m));
  for (int c = 0; c < m; ++c) every[c] = c;
  result.distinctRows = distinctRows(data, every).size();
  if (tables.empty()) return result;
  std::vector<bool> joined(tables.size());
  // Where each column sits in the joined rows, or -1.
  std::vector<int> place(static_cast<std::size_t>(m), -1);
  std::vector<int> order;
  Rows rows;
  for (std::size_t step = 0; step < tables.size(); ++step) {
    std::size_t next = tables.size();
    std::size_t bestShared = 0;
    for (std::size_t t = 0; t < tables.size(); ++t) {
      if (joined[t]) continue;
      std::size_t shared = 0;
      for (const int c : tables[t]) shared += place[c] >= 0 ? 1 : 0;
      const std::size_t score = step == 0 ? tables[t].size() : shared;
      if (next == tables.size() || score > bestShared) {
        next = t;
        bestShared = score;
      }
    }
    joined[next] = true;
    const std::vector<int>& columns = tables[next];
    const Rows table = project(data, columns);
    budget.spend(table.cells.size() / 16 + 1);
    if (step == 0) {
      rows = table;
      for (std::size_t k = 0; k < columns.size(); ++k) {
        place[columns[k]] = static_cast<int>(k);
      }
      order = columns;
      continue;
    }
    // The table's rows by their values on the columns already joined.
    std::vector<int> sharedInTable;
    std::vector<int> sharedInRows;
    std::vector<int> added;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (place[columns[k]] >= 0) {
        sharedInTable.push_back(static_cast<int>(k));
        sharedInRows.push_back(place[columns[k]]);
      } else {
        added.push_back(static_cast<int>(k));
      }
    }
    std::unordered_multimap<std::uint64_t, std::size_t> index;
    index.reserve(table.count());
    for (std::size_t r = 0; r < table.count(); ++r) {
      index.emplace(hashCodes(table.row(r), sharedInTable), r);
    }
    Rows out;
    out.width = rows.width + added.size();
    for (std::size_t r = 0; r < rows.count(); ++r) {
      const Code* row = rows.row(r);
      const auto [from, to] = index.equal_range(hashCodes(row, sharedInRows));
      for (auto it = from; it != to; ++it) {
        const Code* match = table.row(it->second);
        bool agree = true;
        for (std::size_t k = 0; k < sharedInTable.size() && agree; ++k) {
          agree = match[sharedInTable[k]] == row[sharedInRows[k]];
        }
        if (!agree) continue;
        out.cells.insert(out.cells.end(), row, row + rows.width);
        for (const int k : added) out.cells.push_back(match[k]);
        budget.spend(out.width / 16 + 1);
        if (budget.left == 0) break;
      }
      if (budget.left == 0) {
        result.joinedRows = out.count();
        result.stop = Stop{Stop::Search::kJoinBack, Stop::Limit::kWorkBudget,
                           out.count()};
        return result;
      }
    }
    for (const int k : added) {
      place[columns[k]] = static_cast<int>(order.size());
      order.push_back(columns[k]);
    }
    rows = std::move(out);
  }
  result.joinedRows = rows.count();
  // Every row of the data is in the join of its projections: the join is
  // the data exactly when it has no row that the data lacks.
  Rows original;
  original.width = order.size();
  for (const std::size_t r : distinctRows(data, every)) {
    for (const int c : order) original.cells.push_back(data.codes[c][r]);
  }
  std::vector<int> all(order.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  const RowKey key{&original, &all};
  std::unordered_set<std::size_t, RowKey, RowKey> known(
      original.count() * 2 + 1, key, key);
  for (std::size_t r = 0; r < original.count(); ++r) known.insert(r);
  result.equal = result.joinedRows == result.distinctRows;
  for (std::size_t r = 0; r < rows.count() && result.equal; ++r) {
    // Look the joined row up among the data's by appending it for a
    // moment to the data's rows.
    original.cells.insert(original.cells.end(), rows.row(r),
                          rows.row(r) + rows.width);
    result.equal = known.count(original.count() - 1) == 1;
    original.cells.resize(original.cells.size() - rows.width);
  }
  return result;
}

}  // namespace fdtools::design
