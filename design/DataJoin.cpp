/*
 * Rebuilds a table from its distinct projections and checks whether the natural join gives back
 * exactly its distinct rows. distinctRows keeps the first row of each label from labelRows, and
 * project copies those rows' codes into flat fixed-width Rows, so each projection is a set.
 * joinProjections grows one joined Rows table by picking one projection at a time: `place` maps
 * each column to its position in the joined rows, and `order` lists the joined columns in that
 * layout. Each projection is matched through a sorted hash index on the columns it shares with the
 * joined rows. Work is charged to the budget as cells are made, and an empty budget returns the
 * count reached so far together with a stop.
 */
#include "design/DataJoin.h"

#include <algorithm>

namespace fdtools::design {
namespace {

// Rows of codes, each of one width, one after another.
struct Rows {
  std::size_t width = 0;
  std::vector<Code> cells;

  // A width of zero counts as no rows, which avoids dividing by zero.
  std::size_t count() const { return width == 0 ? 0 : cells.size() / width; }
  const Code* row(std::size_t r) const { return cells.data() + r * width; }
};

// Only the positions in `at` are mixed, so rows that agree there hash alike. Different values can
// also collide, so callers compare the codes again. With `at` empty, every row gets the seed.
std::uint64_t hashCodes(const Code* codes, const std::vector<int>& at) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull;
  for (const int k : at) {
    hash = (hash ^ codes[k]) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  }
  return hash;
}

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
  // Counted before any join, so with no tables `equal` stays false and `joinedRows` stays 0.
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
      // The strict comparison gives ties to the lowest index. For example, with {0,1} joined,
      // {1,2} (one shared column) wins over {3} (none).
      if (next == tables.size() || score > bestShared) {
        next = t;
        bestShared = score;
      }
    }
    joined[next] = true;
    const std::vector<int>& columns = tables[next];
    const Rows table = project(data, columns);
    // The +1 charges even a projection with no cells.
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
    // By hash, sorted: one allocation, and a binary search finds a row's
    // matches.
    std::vector<std::pair<std::uint64_t, std::size_t>> index;
    index.reserve(table.count());
    for (std::size_t r = 0; r < table.count(); ++r) {
      index.emplace_back(hashCodes(table.row(r), sharedInTable), r);
    }
    std::sort(index.begin(), index.end());
    Rows out;
    out.width = rows.width + added.size();
    for (std::size_t r = 0; r < rows.count(); ++r) {
      const Code* row = rows.row(r);
      const std::uint64_t hash = hashCodes(row, sharedInRows);
      // Pairing the hash with row 0 lands on the first entry of that hash, because row indices are
      // never negative.
      const auto from = std::lower_bound(index.begin(), index.end(),
                                         std::make_pair(hash, std::size_t{0}));
      auto to = from;
      while (to != index.end() && to->first == hash) ++to;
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
        // Leaving here reaches the return just below, which reports only the rows made so far.
        if (budget.left == 0) break;
      }
      if (budget.left == 0) {
        result.joinedRows = out.count();
        result.stop = Stop{Stop::Search::kJoinBack, Stop::Limit::kWorkBudget,
                           out.count()};
        return result;
      }
    }
    // New columns take positions after the old width, since `order.size()` equals `rows.width`
    // here. This matches how `out` appended them.
    for (const int k : added) {
      place[columns[k]] = static_cast<int>(order.size());
      order.push_back(columns[k]);
    }
    rows = std::move(out);
  }
  result.joinedRows = rows.count();
  // Every distinct row of the data is in the join of its projections, and
  // the join of sets of rows is a set (two rows made from different pairs
  // differ): the join is the data exactly when it has as many rows.
  result.equal = result.joinedRows == result.distinctRows;
  return result;
}

}  // namespace fdtools::design
