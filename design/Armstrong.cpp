/*
 * Lists the closed sets of the dependencies in lectic order with next closure, starting from the
 * closure of the empty set, and keeps each one other than the full set that differs from the meet
 * of the closures of its one-attribute extensions. Every closure goes through one ClosureIndex,
 * whose running work is checked against what the budget held on entry. Past that limit the result
 * carries a Stop and no sets. Otherwise the kept sets become rows under an all-zero base row, and
 * the work is spent once at the end.
 */
#include "design/Armstrong.h"

#include "design/ClosureIndex.h"

namespace fdtools::design {

ArmstrongRelation armstrongRelation(int attributeCount,
                                    const std::vector<Dependency>& dependencies,
                                    WorkBudget& budget) {
  ArmstrongRelation result;
  ClosureIndex index(attributeCount, dependencies);
  // Read once and spent once at the end, so the check compares the index's total work with what
  // was left on entry.
  const std::uint64_t allowed = budget.left;
  const AttributeSet all = AttributeSet::all(attributeCount);
  std::size_t listed = 0;
  const auto over = [&] {
    if (index.work() <= allowed) return false;
    result.stop =
        Stop{Stop::Search::kArmstrong, Stop::Limit::kWorkBudget, listed};
    return true;
  };
  // Ganter's next closure: the closed sets in lectic order, each found from
  // the one before it with at most one closure per attribute.
  AttributeSet closed = index.closure(AttributeSet(attributeCount));
  while (true) {
    ++listed;
    if (over()) break;
    // Meet-irreducible: the closed sets just above it do not meet in it.
    if (!(closed == all)) {
      AttributeSet above = all;
      for (int a = 0; a < attributeCount; ++a) {
        if (closed.contains(a)) continue;
        AttributeSet grown = closed;
        grown.insert(a);
        above &= index.closure(grown);
      }
      // A set equal to the meet of the sets just above it is meet-reducible and dropped.
      if (!(above == closed)) result.closedSets.push_back(closed);
    }
    bool found = false;
    // The highest attribute whose closure keeps the prefix below it gives the lectic successor;
    // finding none means the last closed set was reached.
    for (int i = attributeCount - 1; i >= 0 && !found; --i) {
      if (closed.contains(i)) continue;
      AttributeSet start(attributeCount);
      for (int a = closed.first(); a >= 0 && a < i; a = closed.next(a)) {
        start.insert(a);
      }
      const AttributeSet below = start;
      start.insert(i);
      const AttributeSet next = index.closure(start);
      // The next set adds nothing below i to what the current one had.
      bool same = true;
      for (int a = next.first(); a >= 0 && a < i && same; a = next.next(a)) {
        same = below.contains(a);
      }
      if (same) {
        closed = next;
        found = true;
      }
    }
    if (!found || over()) break;
  }
  budget.spend(index.work());
  if (result.stop) {
    // A stopped listing gives no partial sets.
    result.closedSets.clear();
    return result;
  }
  Witness& relation = result.relation;
  for (int a = 0; a < attributeCount; ++a) relation.columns.push_back(a);
  relation.rows.emplace_back(static_cast<std::size_t>(attributeCount), 0);
  for (std::size_t i = 0; i < result.closedSets.size(); ++i) {
    std::vector<int> row(static_cast<std::size_t>(attributeCount));
    for (int a = 0; a < attributeCount; ++a) {
      // Row i + 1 agrees with the base row exactly on its set, and its own number i + 1 matches no
      // other row.
      row[static_cast<std::size_t>(a)] =
          result.closedSets[i].contains(a) ? 0 : static_cast<int>(i) + 1;
    }
    relation.rows.push_back(std::move(row));
  }
  const std::size_t sets = result.closedSets.size();
  // With 4 sets, s climbs 1, 2, 3, 4: s(s-1)/2 is 0, 1, 3 and then 6 ≥ 4, so lowerBound is 4; with
  // no sets it stays 1.
  while (static_cast<std::size_t>(result.lowerBound) *
             static_cast<std::size_t>(result.lowerBound - 1) / 2 <
         sets) {
    ++result.lowerBound;
  }
  return result;
}

}  // namespace fdtools::design
