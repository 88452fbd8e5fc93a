#include "design/Projection.h"

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "design/Cover.h"
#include "design/Elimination.h"

namespace fdtools::design {
namespace {

// The next larger number with the same count of one bits (Gosper).
std::uint32_t nextSameCount(std::uint32_t mask) {
  const std::uint32_t lowest = mask & (~mask + 1);
  const std::uint32_t ripple = mask + lowest;
  return ripple | (((mask ^ ripple) >> 2) / lowest);
}

Stop stoppedByBudget() {
  return Stop{Stop::Search::kProjection, Stop::Limit::kWorkBudget};
}

// `result` with a minimal cover of `projected` when minimising it fits in
// what is left of `allowed` after `spent`.
Projection minimised(int attributeCount, std::vector<Dependency> projected,
                     std::uint64_t spent, std::uint64_t allowed,
                     WorkBudget& work, Projection result) {
  std::optional<std::vector<Dependency>> cover;
  if (spent <= allowed) {
    WorkBudget minimising{allowed - spent};
    cover = minimalCoverWithin(attributeCount, projected, minimising);
    spent += minimising.spent;
  }
  work.spend(spent);
  if (!cover) {
    result.undecided = stoppedByBudget();
    return result;
  }
  result.cover = std::move(*cover);
  return result;
}

// The closures a projection lists, X+ within the table for X the subset
// `mask` of the candidates, over sets of any width.
class SetClosures {
 public:
  using Set = AttributeSet;

  SetClosures(int attributeCount, const std::vector<Dependency>& leading,
              const AttributeSet& table, const std::vector<int>& candidates)
      : index(attributeCount, leading),
        table(table),
        candidates(candidates),
        attributeCount(attributeCount) {}

  Set left(std::uint32_t mask) const {
    AttributeSet set(attributeCount);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (mask >> i & 1) set.insert(candidates[i]);
    }
    return set;
  }
  Set within(std::uint32_t mask) { return index.closure(left(mask)) & table; }
  bool holdsTable(const Set& set) const { return table.isSubsetOf(set); }
  static Set minus(Set a, const Set& b) { return a -= b; }
  static bool empty(const Set& set) { return set.empty(); }
  AttributeSet asSet(const Set& set) const { return set; }
  std::uint64_t work() const { return index.work(); }

 private:
  ClosureIndex index;
  const AttributeSet& table;
  const std::vector<int>& candidates;
  int attributeCount;
};

// The same over a schema narrow enough for every set to be one machine
// word: no set is built per subset, and a closure is a pass or two of bit
// operations from that of a subset one smaller. The work is counted as a
// ClosureIndex counts it (each attribute reached, and each use of it on a left
// side), so that a budget stops both at the same place.
class WordClosures {
 public:
  using Set = std::uint64_t;
  static constexpr int kMaxAttributes = 64;

  WordClosures(int attributeCount, const std::vector<Dependency>& leading,
               const AttributeSet& table, const std::vector<int>& candidates)
      : table(word(table)),
        usedBy(static_cast<std::size_t>(attributeCount)),
        cost(static_cast<std::size_t>(attributeCount), 1),
        full(std::size_t{1} << candidates.size()),
        fullWork(full.size()),
        attributeCount(attributeCount) {
    for (const int a : candidates) candidateBits.push_back(Set{1} << a);
    for (std::size_t d = 0; d < leading.size(); ++d) {
      const Set left = word(leading[d].left);
      dependencies.push_back({left, word(leading[d].right)});
      for (Set rest = left; rest != 0; rest &= rest - 1) {
        usedBy[static_cast<std::size_t>(std::countr_zero(rest))].push_back(
            static_cast<int>(d));
      }
      if (left == 0) fromNothing.push_back(static_cast<int>(d));
      // Dependencies next to each other with one left side are one use.
      if (d > 0 && leading[d].left == leading[d - 1].left) continue;
      for (Set rest = left; rest != 0; rest &= rest - 1) {
        ++cost[static_cast<std::size_t>(std::countr_zero(rest))];
      }
    }
  }

  Set left(std::uint32_t mask) const {
    Set bits = 0;
    for (; mask != 0; mask &= mask - 1) {
      bits |= candidateBits[static_cast<std::size_t>(std::countr_zero(mask))];
    }
    return bits;
  }
  Set within(std::uint32_t mask) {
    // Subsets come by growing size: the closure of the subset without the
    // lowest attribute is known, and only the dependencies that use what
    // this one adds can fire.
    Set reached = 0;
    Set pending = left(mask);
    std::uint64_t closureWork = 0;
    if (mask != 0) {
      const std::uint32_t smaller = mask & (mask - 1);
      reached = full[smaller];
      closureWork = fullWork[smaller];
      pending &= ~reached;
    } else {
      for (const int d : fromNothing) pending |= dependencies[d].second;
    }
    while (pending != 0) {
      const int a = std::countr_zero(pending);
      pending &= pending - 1;
      reached |= Set{1} << a;
      closureWork += static_cast<std::uint64_t>(cost[a]);
      for (const int d : usedBy[static_cast<std::size_t>(a)]) {
        const auto& [left, right] = dependencies[static_cast<std::size_t>(d)];
        if ((left & ~reached) == 0) pending |= right & ~reached;
      }
    }
    full[mask] = reached;
    fullWork[mask] = closureWork;
    work_ += closureWork;
    return reached & table;
  }
  bool holdsTable(Set set) const { return (table & ~set) == 0; }
  static Set minus(Set a, Set b) { return a & ~b; }
  static bool empty(Set set) { return set == 0; }
  AttributeSet asSet(Set set) const {
    AttributeSet result(attributeCount);
    for (; set != 0; set &= set - 1) result.insert(std::countr_zero(set));
    return result;
  }
  std::uint64_t work() const { return work_; }

 private:
  static Set word(const AttributeSet& set) {
    Set bits = 0;
    for (int a = set.first(); a >= 0; a = set.next(a)) bits |= Set{1} << a;
    return bits;
  }
  Set table;
  std::vector<Set> candidateBits;
  std::vector<std::pair<Set, Set>> dependencies;
  // Per attribute, the dependencies with it on the left.
  std::vector<std::vector<int>> usedBy;
  std::vector<int> fromNothing;
  // Per attribute, what reaching it costs: itself and each use of it.
  std::vector<int> cost;
  // Per subset listed, its whole closure and that closure's work.
  std::vector<Set> full;
  std::vector<std::uint64_t> fullWork;
  std::uint64_t work_ = 0;
  int attributeCount;
};

// Lists X -> (X+ within the table) for the subsets X of the candidates.
// Sets are taken by growing size, so that a superset of a set that
// already determines the whole table is skipped: what it implies follows
// from that set. And X -> A is kept only when no X less one attribute
// gives A already: the others follow from those by augmentation, and the
// cover of the rest is far cheaper to minimise.
template <class Closures>
Projection listed(Closures& closures, int m, std::uint64_t allowed,
                  WorkBudget& work, int attributeCount, Projection result) {
  using Set = typename Closures::Set;
  std::vector<std::uint32_t> superkeys;
  std::vector<Dependency> projected;
  const std::uint32_t end = std::uint32_t{1} << m;
  std::vector<Set> within(end);
  // Every superkey test scans the superkeys found so far.
  std::uint64_t scans = 0;
  const auto spent = [&] { return closures.work() + scans; };
  for (int size = 0; size <= m; ++size) {
    std::uint32_t mask = size == 0 ? 0 : (std::uint32_t{1} << size) - 1;
    for (; mask < end; mask = size == 0 ? end : nextSameCount(mask)) {
      if (spent() > allowed) {
        work.spend(spent());
        result.undecided = stoppedByBudget();
        return result;
      }
      bool skip = false;
      scans += superkeys.size();
      for (const std::uint32_t key : superkeys) {
        if ((mask & key) == key) {
          skip = true;
          break;
        }
      }
      if (skip) continue;
      within[mask] = closures.within(mask);
      if (closures.holdsTable(within[mask])) superkeys.push_back(mask);
      Set added = Closures::minus(within[mask], closures.left(mask));
      for (int i = 0; i < m && !Closures::empty(added); ++i) {
        if (mask >> i & 1) {
          added =
              Closures::minus(added, within[mask & ~(std::uint32_t{1} << i)]);
        }
      }
      if (!Closures::empty(added)) {
        projected.push_back(
            {closures.asSet(closures.left(mask)), closures.asSet(added)});
      }
      if (size == 0) break;
    }
  }
  return minimised(attributeCount, std::move(projected), spent(), allowed, work,
                   std::move(result));
}

}  // namespace

Projection projectOnto(const AttributeSet& table, int attributeCount,
                       const std::vector<Dependency>& cover,
                       ClosureIndex& /*index*/, WorkBudget& budget) {
  return Projector(attributeCount, cover).project(table, budget);
}

Projector::Projector(int attributeCount, const std::vector<Dependency>& cover,
                     int maxListedLeft)
    : attributeCount(attributeCount),
      cover(cover),
      maxListedLeft(maxListedLeft),
      byRight(static_cast<std::size_t>(attributeCount)) {
  for (std::size_t d = 0; d < cover.size(); ++d) {
    const AttributeSet& right = cover[d].right;
    for (int a = right.first(); a >= 0; a = right.next(a))
      byRight[a].push_back(d);
  }
}

Projection Projector::project(const AttributeSet& table, WorkBudget& work) {
  const std::uint64_t allowed = work.share(kProjectionWorkBudget);
  Projection result;
  // A table of every attribute keeps F as it is.
  if (AttributeSet::all(attributeCount).isSubsetOf(table)) {
    result.cover = cover;
    return result;
  }
  // Only dependencies whose right side can still lead into the table take
  // part: an attribute from which no chain of dependencies reaches the
  // table cannot add to what any subset determines within it. On long
  // chains this keeps each closure near the table instead of running to
  // the end of the schema.
  std::vector<char> relevant(static_cast<std::size_t>(attributeCount), 0);
  std::vector<char> used(cover.size(), 0);
  std::vector<int> pending = table.ids();
  for (const int a : pending) relevant[a] = 1;
  std::vector<Dependency> leading;
  while (!pending.empty()) {
    const int a = pending.back();
    pending.pop_back();
    for (const std::size_t d : byRight[a]) {
      if (used[d]) continue;
      used[d] = 1;
      leading.push_back(cover[d]);
      const AttributeSet& left = cover[d].left;
      for (int b = left.first(); b >= 0; b = left.next(b)) {
        if (!relevant[b]) {
          relevant[b] = 1;
          pending.push_back(b);
        }
      }
    }
  }
  AttributeSet leftAttributes(attributeCount);
  for (const Dependency& dependency : leading)
    leftAttributes |= dependency.left;
  const std::vector<int> candidates = (table & leftAttributes).ids();
  const int m = static_cast<int>(candidates.size());
  if (m > maxListedLeft) {
    // Too many subsets to list: the attributes outside go by resolution
    // instead.
    const std::uint64_t resolving = work.share(kResolutionWorkBudget);
    // What reaching the table's neighbourhood cost counts against it.
    WorkBudget eliminating{resolving};
    std::optional<std::vector<Dependency>> eliminated =
        eliminateOutside(attributeCount, table, leading, eliminating);
    const std::uint64_t spentHere = eliminating.spent;
    if (!eliminated) {
      work.spend(spentHere);
      result.undecided =
          Stop{Stop::Search::kResolution, Stop::Limit::kWorkBudget,
               static_cast<std::size_t>(m)};
      return result;
    }
    return minimised(attributeCount, std::move(*eliminated), spentHere,
                     resolving, work, std::move(result));
  }
  if (attributeCount <= WordClosures::kMaxAttributes) {
    WordClosures closures(attributeCount, leading, table, candidates);
    return listed(closures, m, allowed, work, attributeCount,
                  std::move(result));
  }
  SetClosures closures(attributeCount, leading, table, candidates);
  return listed(closures, m, allowed, work, attributeCount, std::move(result));
}

}  // namespace fdtools::design
