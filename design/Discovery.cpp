#include "design/Discovery.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <unordered_set>

namespace fdtools::design {
namespace {

constexpr Code kNone = ~Code{0};

// Work is counted in row cells read, 16 to a unit, and in sets compared,
// one to a unit, as the key search of the data counts it.
constexpr std::uint64_t kCellsPerUnit = 16;

// The pairs one failed verification hands back: enough that a candidate
// far from the truth is refined in a few rounds, few enough that a
// verification stays a single pass over the rows.
constexpr std::size_t kViolationsPerVerification = 64;

// What making a node of the search costs, in cells read in order: its
// lists are allocated anew.
constexpr std::size_t kNodeCells = 64;

// Tables of more bytes than this outgrow the processor's cache: then every
// read out of order (fetching a row to compare, a row's value in a column,
// placing a row when groups are split) costs about four reads in order.
// Counted so, a budget takes about as long on a million rows as on a
// thousand.
constexpr std::size_t kCachedTableBytes = std::size_t{8} << 20;
constexpr std::size_t kUncachedReadCells = 4;

// A set of at most 64 * W columns: the difference sets and candidates are
// compared by the million, so they are words, not AttributeSets.
template <std::size_t W>
struct Mask {
  std::array<std::uint64_t, W> words{};

  void set(int c) { words[c >> 6] |= std::uint64_t{1} << (c & 63); }
  void reset(int c) { words[c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }
  bool test(int c) const { return (words[c >> 6] >> (c & 63)) & 1; }
  bool empty() const {
    for (const std::uint64_t w : words) {
      if (w != 0) return false;
    }
    return true;
  }
  int count() const {
    int total = 0;
    for (const std::uint64_t w : words) total += std::popcount(w);
    return total;
  }
  bool intersects(const Mask& other) const {
    for (std::size_t i = 0; i < W; ++i) {
      if ((words[i] & other.words[i]) != 0) return true;
    }
    return false;
  }
  bool isSubsetOf(const Mask& other) const {
    for (std::size_t i = 0; i < W; ++i) {
      if ((words[i] & ~other.words[i]) != 0) return false;
    }
    return true;
  }
  bool operator==(const Mask&) const = default;

  std::vector<int> ids() const {
    std::vector<int> result;
    for (std::size_t i = 0; i < W; ++i) {
      for (std::uint64_t w = words[i]; w != 0; w &= w - 1) {
        result.push_back(static_cast<int>(i * 64) + std::countr_zero(w));
      }
    }
    return result;
  }

  struct Hash {
    std::size_t operator()(const Mask& mask) const {
      std::uint64_t h = 0x9E3779B97F4A7C15ull;
      for (const std::uint64_t w : mask.words) {
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
      }
      return static_cast<std::size_t>(h);
    }
  };
};

template <std::size_t W>
class Discoverer {
 public:
  using Set = Mask<W>;

  Discoverer(const DataColumns& data, WorkBudget& budget,
             std::uint64_t allPairsCells)
      : allPairsCells_(allPairsCells),
        data_(data),
        budget_(budget),
        m_(data.columnCount()),
        n_(data.rowCount),
        rows_(n_ * static_cast<std::size_t>(m_)),
        randomReadCells_(rows_.size() * sizeof(Code) > kCachedTableBytes
                             ? kUncachedReadCells
                             : 1) {
    // Row by row, for comparing whole rows: one cache line a row instead
    // of one per column.
    for (int c = 0; c < m_; ++c) {
      allColumns_.set(c);
      const std::vector<Code>& codes = data.codes[c];
      for (std::size_t r = 0; r < n_; ++r) rows_[r * m_ + c] = codes[r];
    }
  }

  Discovery run() {
    Discovery result;
    sample();
    if (!allPairs_) groupRows();
    int finished = 0;
    for (int right = 0; right < m_; ++right) {
      const bool whole = discoverRight(right);
      if (!whole) break;
      ++finished;
    }
    if (finished < m_) {
      result.stop = Stop{Stop::Search::kDiscovery, Stop::Limit::kWorkBudget,
                         static_cast<std::size_t>(finished),
                         static_cast<std::size_t>(m_)};
    }
    // In list order: by size, then by the first column where they differ,
    // the set holding it first; then by right side.
    std::sort(found_.begin(), found_.end(),
              [](const std::pair<Set, int>& a, const std::pair<Set, int>& b) {
                const int sizeA = a.first.count();
                const int sizeB = b.first.count();
                if (sizeA != sizeB) return sizeA < sizeB;
                for (std::size_t w = 0; w < W; ++w) {
                  const std::uint64_t differ =
                      a.first.words[w] ^ b.first.words[w];
                  if (differ != 0)
                    return (a.first.words[w] & (differ & -differ)) != 0;
                }
                return a.second < b.second;
              });
    result.dependencies.reserve(found_.size());
    for (const auto& [left, right] : found_) {
      result.dependencies.push_back({AttributeSet::of(m_, left.ids()), right});
    }
    result.pairsCompared = pairsCompared_;
    result.verifications = verifications_;
    return result;
  }

 private:
  // The rows of a column that share their value with another row, by
  // value: the groups of rows that can break a dependency whose left side
  // holds the column.
  struct Groups {
    std::vector<Code> rows;
    std::vector<std::uint32_t> starts;
  };

  bool outOfBudget() const { return budget_.left == 0; }
  void spendCells(std::uint64_t cells) {
    budget_.spend((cells + kCellsPerUnit - 1) / kCellsPerUnit);
  }

  // The difference set of rows `a` and `b`, kept unless known already.
  Set compare(std::size_t a, std::size_t b) {
    Set differ;
    const Code* x = &rows_[a * m_];
    const Code* y = &rows_[b * m_];
    for (int c = 0; c < m_; ++c) {
      if (x[c] != y[c]) differ.set(c);
    }
    ++pairsCompared_;
    spendCells(static_cast<std::uint64_t>(m_) + 4 * randomReadCells_);
    if (!differ.empty() && known_.insert(differ).second) {
      differences_.push_back(differ);
    }
    return differ;
  }

  // The first pairs: for each column, its rows ordered by their value there
  // and, among equal values, by the next column's, each compared with the
  // row before it when they agree on the column. Neighbours so ordered
  // tend to agree on much, and small difference sets say the most.
  void sample() {
    const std::uint64_t pairs =
        n_ < 2 ? 0 : static_cast<std::uint64_t>(n_) * (n_ - 1) / 2;
    if (pairs * static_cast<std::uint64_t>(m_) <= allPairsCells_) {
      for (std::size_t a = 0; a < n_ && !outOfBudget(); ++a) {
        for (std::size_t b = a + 1; b < n_; ++b) compare(a, b);
      }
      allPairs_ = !outOfBudget();
      return;
    }
    std::vector<Code> order(n_);
    std::vector<Code> sorted(n_);
    for (int c = 0; c < m_ && !outOfBudget(); ++c) {
      const int next = (c + 1) % m_;
      for (std::size_t r = 0; r < n_; ++r) order[r] = static_cast<Code>(r);
      countingSort(next, order, sorted);
      countingSort(c, sorted, order);
      const std::vector<Code>& codes = data_.codes[c];
      for (std::size_t k = 1; k < n_ && !outOfBudget(); ++k) {
        if (codes[order[k]] == codes[order[k - 1]]) {
          compare(order[k - 1], order[k]);
        }
      }
      spendCells(2 * n_);
    }
  }

  // `in` ordered stably by the codes of `column` into `out`.
  void countingSort(int column, const std::vector<Code>& in,
                    std::vector<Code>& out) const {
    const std::vector<Code>& codes = data_.codes[column];
    std::vector<std::size_t> start(
        static_cast<std::size_t>(data_.cardinality[column]) + 1);
    for (const Code r : in) ++start[codes[r] + 1];
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    for (const Code r : in) out[start[codes[r]]++] = r;
  }

  // Every minimal left side of `right` into `found`; false when the budget
  // ran out first, after those verified so far.
  bool discoverRight(int right) {
    right_ = right;
    stopped_ = false;
    noLeftSide_ = false;
    edges_ = minimalEdges(right);
    if (stopped_) return false;
    Node root;
    root.allowed = allColumns_;
    root.allowed.reset(right);
    if (!allPairs_ && n_ >= 2) {
      root.agreeing.rows.resize(n_);
      for (std::size_t r = 0; r < n_; ++r) {
        root.agreeing.rows[r] = static_cast<Code>(r);
      }
      root.agreeing.starts = {0, static_cast<std::uint32_t>(n_)};
    } else {
      root.agreeing.starts = {0};
    }
    search(root);
    return !stopped_;
  }

  // The difference sets holding `right`, without it: those minimal among
  // them, smallest first (a set holding another is met whenever the other
  // is). Empty when two rows differ on `right` alone: then nothing
  // determines it.
  std::vector<Set> minimalEdges(int right) {
    std::vector<Set> holding;
    for (const Set& difference : differences_) {
      if (!difference.test(right)) continue;
      Set edge = difference;
      edge.reset(right);
      holding.push_back(edge);
    }
    std::stable_sort(
        holding.begin(), holding.end(),
        [](const Set& a, const Set& b) { return a.count() < b.count(); });
    std::vector<Set> minimal;
    for (const Set& edge : holding) {
      if (edge.empty()) {
        noLeftSide_ = true;
        return {};
      }
      spendCells(minimal.size());
      if (outOfBudget()) {
        stopped_ = true;
        return {};
      }
      const bool covered =
          std::any_of(minimal.begin(), minimal.end(),
                      [&](const Set& known) { return known.isSubsetOf(edge); });
      if (!covered) minimal.push_back(edge);
    }
    return minimal;
  }

  // A node of the search for minimal transversals (Murakami and Uno's
  // MMCS): the columns chosen, each with the sets only it meets (without
  // one, it would be redundant), the sets none meets, and the columns
  // still allowed. Sets found later are added to the nodes on the way down
  // lazily: they meet no chosen column, as their rows agree on all of them.
  struct Node {
    Set chosen;
    // The sets each chosen column alone meets, one list after another:
    // the first criticalEnds[0], then up to criticalEnds[1], ...
    std::vector<std::uint32_t> critical;
    std::vector<std::uint32_t> criticalEnds;
    std::vector<std::uint32_t> uncovered;
    std::size_t seen = 0;
    Set allowed;
    // The rows that agree with another row on every chosen column, in
    // groups of such rows, when rows are verified; the root's is every row.
    Groups agreeing;
  };

  void catchUp(Node& node) {
    for (std::size_t i = node.seen; i < edges_.size(); ++i) {
      if (!edges_[i].intersects(node.chosen)) {
        node.uncovered.push_back(static_cast<std::uint32_t>(i));
      }
    }
    node.seen = edges_.size();
  }

  void search(Node& node) {
    while (true) {
      if (stopped_ || noLeftSide_) return;
      if (outOfBudget()) {
        stopped_ = true;
        return;
      }
      catchUp(node);
      if (!node.uncovered.empty()) break;
      // Every set known is met: verified on every row, it holds; else the
      // rows that break it give sets it misses, and the search goes on
      // from here.
      if (!allPairs_) {
        const std::vector<std::pair<Code, Code>> pairs =
            verify(node.agreeing, right_);
        if (!pairs.empty()) {
          for (const auto& [a, b] : pairs) {
            Set edge = compare(a, b);
            edge.reset(right_);
            if (edge.empty()) {
              noLeftSide_ = true;
              return;
            }
            edges_.push_back(edge);
          }
          continue;
        }
      }
      found_.emplace_back(node.chosen, right_);
      return;
    }
    // The set none meets with the fewest allowed columns: the fewest
    // branches.
    std::uint32_t pick = node.uncovered.front();
    int fewest = m_ + 1;
    for (const std::uint32_t i : node.uncovered) {
      int count = 0;
      for (std::size_t w = 0; w < W; ++w) {
        count += std::popcount(edges_[i].words[w] & node.allowed.words[w]);
      }
      if (count < fewest) {
        fewest = count;
        pick = i;
      }
    }
    spendCells(node.uncovered.size() * W);
    Set branch;
    for (std::size_t w = 0; w < W; ++w) {
      branch.words[w] = edges_[pick].words[w] & node.allowed.words[w];
      node.allowed.words[w] &= ~branch.words[w];
    }
    for (const int column : branch.ids()) {
      catchUp(node);
      Node child;
      if (extend(node, column, child)) search(child);
      if (stopped_ || noLeftSide_) return;
      node.allowed.set(column);
    }
  }

  // `node` with `column` chosen too, into `child`; false when a column
  // chosen before would then meet no set alone, so that no set grown from
  // it is minimal.
  bool extend(const Node& node, int column, Node& child) {
    // Whether every chosen column keeps a set of its own, before anything
    // is allocated: most extensions fail here.
    std::size_t work = 0;
    std::uint32_t begin = 0;
    for (const std::uint32_t end : node.criticalEnds) {
      bool kept = false;
      for (std::uint32_t k = begin; k < end && !kept; ++k, ++work) {
        kept = !edges_[node.critical[k]].test(column);
      }
      begin = end;
      if (!kept) {
        spendCells(work);
        return false;
      }
    }
    // The lists are allocated anew: that costs about as much as reading a
    // few dozen cells.
    work += node.critical.size() + node.uncovered.size() * W + kNodeCells;
    child.critical.reserve(node.critical.size() + node.uncovered.size());
    child.criticalEnds.reserve(node.criticalEnds.size() + 1);
    begin = 0;
    for (const std::uint32_t end : node.criticalEnds) {
      for (std::uint32_t k = begin; k < end; ++k) {
        if (!edges_[node.critical[k]].test(column)) {
          child.critical.push_back(node.critical[k]);
        }
      }
      child.criticalEnds.push_back(
          static_cast<std::uint32_t>(child.critical.size()));
      begin = end;
    }
    for (const std::uint32_t i : node.uncovered) {
      if (edges_[i].test(column)) {
        child.critical.push_back(i);
      } else {
        child.uncovered.push_back(i);
      }
    }
    child.criticalEnds.push_back(
        static_cast<std::uint32_t>(child.critical.size()));
    spendCells(work);
    child.chosen = node.chosen;
    child.chosen.set(column);
    child.seen = node.seen;
    child.allowed = node.allowed;
    if (!allPairs_) {
      if (node.criticalEnds.empty()) {
        child.agreeing = groups_[column];
      } else {
        refineGroups(node.agreeing, column, child.agreeing);
      }
    }
    return true;
  }

  // Pairs of rows of one group that differ on `right`, each with the
  // first row of its group, up to kViolationsPerVerification; none when
  // the columns that grouped them determine `right`.
  std::vector<std::pair<Code, Code>> verify(const Groups& groups, int right) {
    ++verifications_;
    std::vector<std::pair<Code, Code>> pairs;
    const std::vector<Code>& codes = data_.codes[right];
    std::size_t read = 0;
    for (std::size_t g = 0; g + 1 < groups.starts.size(); ++g) {
      const Code first = groups.rows[groups.starts[g]];
      for (std::uint32_t k = groups.starts[g] + 1; k < groups.starts[g + 1];
           ++k) {
        const Code r = groups.rows[k];
        if (codes[r] == codes[first]) continue;
        pairs.emplace_back(first, r);
        if (pairs.size() == kViolationsPerVerification) {
          spendCells(randomReadCells_ * (read + k));
          return pairs;
        }
      }
      read = groups.starts[g + 1];
    }
    spendCells(randomReadCells_ * read);
    return pairs;
  }

  // The groups of `groups` split by their values in `column`, groups of
  // one row dropped, into `refined`.
  void refineGroups(const Groups& groups, int column, Groups& refined) {
    const std::vector<Code>& codes = data_.codes[column];
    if (stamp_.size() < data_.cardinality[column]) {
      stamp_.resize(data_.cardinality[column], 0);
      local_.resize(data_.cardinality[column]);
    }
    refined.rows.clear();
    refined.starts.clear();
    for (std::size_t g = 0; g + 1 < groups.starts.size(); ++g) {
      if (++epoch_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        epoch_ = 1;
      }
      // The group's values in the column, with how many rows hold each.
      values_.clear();
      for (std::uint32_t k = groups.starts[g]; k < groups.starts[g + 1]; ++k) {
        const Code v = codes[groups.rows[k]];
        if (stamp_[v] != epoch_) {
          stamp_[v] = epoch_;
          local_[v] = static_cast<std::uint32_t>(values_.size());
          values_.push_back({v, 0});
        }
        ++values_[local_[v]].second;
      }
      std::uint32_t at = static_cast<std::uint32_t>(refined.rows.size());
      for (auto& [v, count] : values_) {
        const std::uint32_t size = count;
        count = size >= 2 ? at : kNone;
        if (size >= 2) {
          refined.starts.push_back(at);
          at += size;
        }
      }
      refined.rows.resize(at);
      for (std::uint32_t k = groups.starts[g]; k < groups.starts[g + 1]; ++k) {
        const Code r = groups.rows[k];
        std::uint32_t& slot = values_[local_[codes[r]]].second;
        if (slot != kNone) refined.rows[slot++] = r;
      }
    }
    refined.starts.push_back(static_cast<std::uint32_t>(refined.rows.size()));
    spendCells(3 * randomReadCells_ * groups.rows.size());
  }

  void groupRows() {
    groups_.resize(static_cast<std::size_t>(m_));
    for (int c = 0; c < m_; ++c) {
      const std::vector<Code>& codes = data_.codes[c];
      std::vector<std::uint32_t> count(data_.cardinality[c]);
      for (std::size_t r = 0; r < n_; ++r) ++count[codes[r]];
      std::vector<std::uint32_t> at(count.size());
      Groups& groups = groups_[c];
      std::uint32_t total = 0;
      for (std::size_t v = 0; v < count.size(); ++v) {
        at[v] = total;
        if (count[v] < 2) continue;
        groups.starts.push_back(total);
        total += count[v];
      }
      groups.starts.push_back(total);
      groups.rows.resize(total);
      for (std::size_t r = 0; r < n_; ++r) {
        if (count[codes[r]] >= 2) {
          groups.rows[at[codes[r]]++] = static_cast<Code>(r);
        }
      }
      spendCells(2 * n_);
    }
  }

  const std::uint64_t allPairsCells_;
  const DataColumns& data_;
  WorkBudget& budget_;
  const int m_;
  const std::size_t n_;
  std::vector<Code> rows_;
  // What a read out of order costs, in cells (see kCachedTableBytes).
  const std::size_t randomReadCells_;
  // Every difference set met, in the order met.
  std::vector<Set> differences_;
  std::unordered_set<Set, typename Set::Hash> known_;
  // The search of one right side.
  int right_ = 0;
  // What holds, found so far: left side and right side.
  std::vector<std::pair<Set, int>> found_;
  std::vector<Set> edges_;
  bool stopped_ = false;
  bool noLeftSide_ = false;
  // Every pair of rows was compared: the sets are all there are, and
  // nothing needs verifying.
  bool allPairs_ = false;
  Set allColumns_;
  std::vector<Groups> groups_;
  // Scratch of refineGroups: per value of a column, the group it was last
  // seen in and its place among that group's values.
  std::vector<std::uint32_t> stamp_;
  std::vector<std::uint32_t> local_;
  std::vector<std::pair<Code, std::uint32_t>> values_;
  std::uint32_t epoch_ = 0;
  std::size_t pairsCompared_ = 0;
  std::size_t verifications_ = 0;
};

template <std::size_t W>
Discovery discoverWith(const DataColumns& data, WorkBudget& budget,
                       std::uint64_t allPairsCells) {
  return Discoverer<W>(data, budget, allPairsCells).run();
}

}  // namespace

Discovery discoverDependencies(const DataColumns& data, WorkBudget& budget,
                               std::uint64_t allPairsCells) {
  const int m = data.columnCount();
  if (m <= 64) return discoverWith<1>(data, budget, allPairsCells);
  if (m <= 128) return discoverWith<2>(data, budget, allPairsCells);
  if (m <= 256) return discoverWith<4>(data, budget, allPairsCells);
  if (m <= kMaxDiscoveryColumns) {
    return discoverWith<16>(data, budget, allPairsCells);
  }
  Discovery result;
  result.stop = Stop{Stop::Search::kDiscovery, Stop::Limit::kWidth,
                     static_cast<std::size_t>(m),
                     static_cast<std::size_t>(kMaxDiscoveryColumns)};
  return result;
}

}  // namespace fdtools::design
