#include "design/DataCheck.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace fdtools::design {
namespace {

constexpr Code kNone = ~Code{0};

// Pairs of rows compared per column before any candidate is verified: a
// cheap first picture of which sets are no keys.
constexpr std::size_t kSamplePairsPerColumn = 4096;

// Pairs a failed verification adds at most: one is enough for progress,
// a few more save verifications.
constexpr std::size_t kPairsPerVerification = 256;

// What finding one key by dropping columns may visit, in row cells, when
// the search stopped before it found any: columns squared times rows.
constexpr std::uint64_t kGreedyKeyCells = std::uint64_t{1} << 28;

// The most candidate keys a search keeps at once.
constexpr std::size_t kMaxCandidates = std::size_t{1} << 15;

// A key search's work is counted in row cells visited, 16 to a unit, and
// in sets compared, one to a unit.
constexpr std::uint64_t kCellsPerUnit = 16;

// The minimal keys: the minimal transversals of the minimal difference
// sets (the columns on which two rows differ), kept up to date as
// difference sets are found (Berge's method, one set at a time).
class KeySearch {
 public:
  KeySearch(const DataColumns& data, WorkBudget& budget)
      : data_(data), budget_(budget), m_(data.columnCount()) {
    candidates_.push_back({AttributeSet(m_), false});
  }

  void spendCells(std::uint64_t cells) {
    budget_.spend((cells + kCellsPerUnit - 1) / kCellsPerUnit);
  }
  bool outOfBudget() const { return budget_.left == 0; }

  // The columns on which rows `a` and `b` differ.
  AttributeSet differenceOf(std::size_t a, std::size_t b) {
    AttributeSet differ(m_);
    for (int c = 0; c < m_; ++c) {
      if (data_.codes[c][a] != data_.codes[c][b]) differ.insert(c);
    }
    spendCells(static_cast<std::uint64_t>(m_));
    return differ;
  }

  // Adds the difference set of rows `a` and `b` unless a known one is
  // within it.
  void addPair(std::size_t a, std::size_t b) { add(differenceOf(a, b)); }

  void add(const AttributeSet& difference) {
    for (const AttributeSet& known : differences_) {
      if (known.isSubsetOf(difference)) return;
    }
    std::erase_if(differences_, [&](const AttributeSet& known) {
      return difference.isSubsetOf(known);
    });
    differences_.push_back(difference);
    // Candidates that miss the new set grow by one of its columns each;
    // a grown one that holds a candidate already hitting it is no longer
    // minimal. Grown ones never hold each other, but may repeat.
    std::vector<Candidate> kept;
    std::vector<AttributeSet> missing;
    for (Candidate& candidate : candidates_) {
      if (candidate.columns.intersects(difference)) {
        kept.push_back(std::move(candidate));
      } else {
        missing.push_back(std::move(candidate.columns));
      }
    }
    const std::size_t hitting = kept.size();
    std::set<std::vector<int>> grown;
    const std::vector<int> columns = difference.ids();
    for (const AttributeSet& base : missing) {
      // Out of budget, the search ends here: the candidates verified are
      // among those kept, and still keys.
      if (outOfBudget()) break;
      for (const int c : columns) {
        AttributeSet candidate = base;
        candidate.insert(c);
        // A unit per set compared: wide data with few rows makes
        // candidates by the million, each compared with every one kept.
        budget_.spend(hitting + 1);
        bool minimal = true;
        for (std::size_t k = 0; k < hitting && minimal; ++k) {
          minimal = !kept[k].columns.isSubsetOf(candidate);
        }
        if (minimal && grown.insert(candidate.ids()).second) {
          kept.push_back({std::move(candidate), false});
        }
      }
    }
    candidates_ = std::move(kept);
    // Past this many candidates memory would grow faster than the budget
    // notices: the search ends, with the keys verified so far.
    if (candidates_.size() > kMaxCandidates) budget_.spend(budget_.left);
  }

  // A first sample: rows next to each other among those that agree on a
  // column.
  void sample() {
    const std::size_t n = data_.rowCount;
    for (int c = 0; c < m_ && !outOfBudget(); ++c) {
      const std::vector<Code>& codes = data_.codes[c];
      std::vector<Code> last(data_.cardinality[c], kNone);
      std::size_t pairs = 0;
      for (std::size_t r = 0;
           r < n && pairs < kSamplePairsPerColumn && !outOfBudget(); ++r) {
        Code& previous = last[codes[r]];
        if (previous != kNone) {
          addPair(previous, r);
          ++pairs;
        }
        previous = static_cast<Code>(r);
      }
      spendCells(n);
    }
  }

  // Verifies the smallest candidate not yet verified: true when it is a
  // key, else adds pairs of rows that agree on it. Nullopt when every
  // candidate is verified.
  std::optional<bool> verifyNext() {
    Candidate* next = nullptr;
    for (Candidate& candidate : candidates_) {
      if (candidate.verified) continue;
      if (next == nullptr ||
          AttributeSet::listOrder(candidate.columns, next->columns)) {
        next = &candidate;
      }
    }
    if (next == nullptr) return std::nullopt;
    const std::vector<int> columns = next->columns.ids();
    // `next` may move as sets are added: find the pairs first.
    const std::vector<std::pair<Code, Code>> pairs =
        agreeingPairs(columns, kPairsPerVerification);
    if (pairs.empty()) {
      next->verified = true;
      return true;
    }
    for (const auto& [a, b] : pairs) {
      if (outOfBudget()) break;
      addPair(a, b);
    }
    return false;
  }

  // Up to `most` pairs of rows that agree on `columns`; none when no two
  // rows do. Rows are hashed on their values there, and a row is compared
  // only with the earlier rows that share its slot; a set that is no key
  // usually shows it within the first rows.
  std::vector<std::pair<Code, Code>> agreeingPairs(
      const std::vector<int>& columns, std::size_t most) {
    const std::size_t n = data_.rowCount;
    std::size_t size = 1;
    while (size < 2 * n) size <<= 1;
    slots_.assign(size, Slot{});
    std::vector<std::pair<Code, Code>> pairs;
    std::size_t r = 0;
    for (; r < n && pairs.size() < most; ++r) {
      std::uint64_t hash = 0x9E3779B97F4A7C15ull;
      for (const int c : columns) {
        hash = (hash ^ data_.codes[c][r]) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
      }
      // The tag spares comparing rows that only share a slot: each such
      // comparison reads a row far away.
      const auto tag = static_cast<std::uint32_t>(hash >> 32);
      for (std::size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
        Slot& slot = slots_[at];
        if (slot.row == kNone) {
          slot = {static_cast<Code>(r), tag};
          break;
        }
        if (slot.tag != tag) continue;
        const Code other = slot.row;
        const bool agree = std::all_of(
            columns.begin(), columns.end(),
            [&](int c) { return data_.codes[c][other] == data_.codes[c][r]; });
        if (agree) {
          pairs.emplace_back(other, static_cast<Code>(r));
          break;
        }
      }
    }
    spendCells(r * std::max<std::size_t>(1, columns.size()));
    return pairs;
  }

  std::vector<AttributeSet> verified() const {
    std::vector<AttributeSet> keys;
    for (const Candidate& candidate : candidates_) {
      if (candidate.verified) keys.push_back(candidate.columns);
    }
    std::sort(keys.begin(), keys.end(), AttributeSet::listOrder);
    return keys;
  }

 private:
  struct Candidate {
    AttributeSet columns;
    bool verified = false;
  };

  const DataColumns& data_;
  WorkBudget& budget_;
  const int m_;
  std::vector<AttributeSet> differences_;
  std::vector<Candidate> candidates_;
  // The hash table of agreeingPairs, kept between calls.
  struct Slot {
    Code row = kNone;
    std::uint32_t tag = 0;
  };
  std::vector<Slot> slots_;
};

}  // namespace

DataColumns withEmptyCellsDistinct(DataColumns data) {
  for (int c = 0; c < data.columnCount(); ++c) {
    if (!data.emptyCode[c]) continue;
    const Code empty = *data.emptyCode[c];
    bool first = true;
    for (Code& code : data.codes[c]) {
      if (code != empty) continue;
      // The first empty cell keeps the code; the others get new ones.
      if (!first) code = data.cardinality[c]++;
      first = false;
    }
  }
  return data;
}

RowLabels labelRows(const DataColumns& data, const std::vector<int>& columns) {
  const std::size_t n = data.rowCount;
  RowLabels labels;
  labels.label.assign(n, 0);
  labels.count = n == 0 ? 0 : 1;
  std::vector<Code> order(n);
  std::vector<Code> next(n);
  for (const int c : columns) {
    const std::vector<Code>& codes = data.codes[c];
    const Code cardinality = data.cardinality[c];
    // The rows by their value in the column, in row order within a value.
    std::vector<std::size_t> start(static_cast<std::size_t>(cardinality) + 1);
    for (std::size_t r = 0; r < n; ++r) ++start[codes[r] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::size_t> at(start.begin(), start.end() - 1);
    for (std::size_t r = 0; r < n; ++r) {
      order[at[codes[r]]++] = static_cast<Code>(r);
    }
    // Within a value, rows of one old label share a new one.
    std::vector<Code> seenIn(labels.count, kNone);
    std::vector<Code> renamed(labels.count);
    Code count = 0;
    for (Code value = 0; value < cardinality; ++value) {
      for (std::size_t k = start[value]; k < start[value + 1]; ++k) {
        const Code row = order[k];
        const Code old = labels.label[row];
        if (seenIn[old] != value) {
          seenIn[old] = value;
          renamed[old] = count++;
        }
        next[row] = renamed[old];
      }
    }
    labels.label.swap(next);
    labels.count = count;
  }
  return labels;
}

DataDependencyResult checkFunctional(const DataColumns& data,
                                     const std::vector<int>& left,
                                     const std::vector<int>& right) {
  DataDependencyResult result;
  const RowLabels groups = labelRows(data, left);
  std::vector<Code> first(groups.count, kNone);
  for (std::size_t r = 0; r < data.rowCount; ++r) {
    Code& earlier = first[groups.label[r]];
    if (earlier == kNone) {
      earlier = static_cast<Code>(r);
      continue;
    }
    // A row that disagrees with any earlier row of its group disagrees
    // with the first, or an earlier one already did.
    for (const int c : right) {
      if (data.codes[c][r] != data.codes[c][earlier]) {
        result.holds = false;
        result.rows = {earlier, r};
        return result;
      }
    }
  }
  return result;
}

DataDependencyResult checkMultivalued(const DataColumns& data,
                                      const std::vector<int>& left,
                                      const std::vector<int>& right,
                                      const std::vector<int>& context) {
  DataDependencyResult result;
  std::vector<int> leftRight = left;  // X and Y
  std::vector<int> leftRest = left;   // X and Z
  bool anyRight = false;
  bool anyRest = false;
  for (const int c : context) {
    if (std::find(left.begin(), left.end(), c) != left.end()) continue;
    if (std::find(right.begin(), right.end(), c) != right.end()) {
      leftRight.push_back(c);
      anyRight = true;
    } else {
      leftRest.push_back(c);
      anyRest = true;
    }
  }
  // X ->> Y with Y within X, or with nothing outside X and Y, holds in
  // every relation.
  if (!anyRight || !anyRest) return result;
  const std::size_t n = data.rowCount;
  const RowLabels x = labelRows(data, left);
  const RowLabels xy = labelRows(data, leftRight);
  const RowLabels xz = labelRows(data, leftRest);
  const RowLabels whole = labelRows(data, context);
  // Per group of X: how many Y values, Z values and YZ pairs it has; per
  // XY group: how many Z values go with it. The MVD holds in a group of X
  // exactly when every Y goes with every Z there.
  std::vector<std::uint64_t> ys(x.count), zs(x.count), pairs(x.count);
  std::vector<std::uint64_t> zsOfY(xy.count);
  std::vector<bool> seenXy(xy.count), seenXz(xz.count), seenWhole(whole.count);
  for (std::size_t r = 0; r < n; ++r) {
    const Code g = x.label[r];
    if (!seenXy[xy.label[r]]) {
      seenXy[xy.label[r]] = true;
      ++ys[g];
    }
    if (!seenXz[xz.label[r]]) {
      seenXz[xz.label[r]] = true;
      ++zs[g];
    }
    if (!seenWhole[whole.label[r]]) {
      seenWhole[whole.label[r]] = true;
      ++pairs[g];
      ++zsOfY[xy.label[r]];
    }
  }
  std::size_t i = n;
  for (std::size_t r = 0; r < n && i == n; ++r) {
    if (zsOfY[xy.label[r]] < zs[x.label[r]]) i = r;
  }
  if (i == n) return result;
  // The Z values that go with i's Y; the first row of i's X group with
  // another.
  std::vector<bool> withY(xz.count);
  for (std::size_t r = 0; r < n; ++r) {
    if (xy.label[r] == xy.label[i]) withY[xz.label[r]] = true;
  }
  std::size_t j = n;
  for (std::size_t r = 0; r < n && j == n; ++r) {
    if (x.label[r] == x.label[i] && !withY[xz.label[r]]) j = r;
  }
  result.holds = false;
  result.rows = {i, j};
  for (const int c : context) {
    const bool fromI =
        std::find(leftRight.begin(), leftRight.end(), c) != leftRight.end();
    result.missingRow.push_back(data.codes[c][fromI ? i : j]);
  }
  return result;
}

DataKeys dataKeys(const DataColumns& data, int maxKeys, WorkBudget& budget) {
  DataKeys result;
  const int m = data.columnCount();
  const std::size_t n = data.rowCount;
  if (n < 2) {
    result.keys.push_back(AttributeSet(m));
    return result;
  }
  std::vector<int> every(static_cast<std::size_t>(m));
  std::iota(every.begin(), every.end(), 0);
  KeySearch search(data, budget);
  const std::vector<std::pair<Code, Code>> equal =
      search.agreeingPairs(every, 1);
  if (!equal.empty()) {
    result.duplicate = std::make_pair(std::size_t{equal[0].first},
                                      std::size_t{equal[0].second});
    return result;
  }
  search.sample();
  int found = 0;
  while (true) {
    if (search.outOfBudget()) {
      result.stop = Stop{Stop::Search::kDataKeys, Stop::Limit::kWorkBudget,
                         static_cast<std::size_t>(found)};
      break;
    }
    const std::optional<bool> verified = search.verifyNext();
    if (!verified) break;
    // One key past the limit shows that the list is cut.
    if (*verified && ++found > maxKeys) {
      result.stop = Stop{Stop::Search::kDataKeys, Stop::Limit::kMaxKeys,
                         static_cast<std::size_t>(maxKeys)};
      break;
    }
  }
  // Stopped before any key: one key all the same, from every column by
  // dropping each that can go (a set that drops any of its columns and
  // stays a key would have been dropped then), while that stays cheap.
  if (result.stop && found == 0 &&
      static_cast<std::uint64_t>(m) * static_cast<std::uint64_t>(m) * n <=
          kGreedyKeyCells) {
    std::vector<int> key = every;
    for (std::size_t k = key.size(); k-- > 0;) {
      std::vector<int> fewer = key;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
      if (search.agreeingPairs(fewer, 1).empty()) key = std::move(fewer);
    }
    result.keys.push_back(AttributeSet::of(m, key));
    return result;
  }
  // Keys are verified smallest first: those past the limit are the last
  // in list order, or tie in size with the last kept.
  result.keys = search.verified();
  if (result.keys.size() > static_cast<std::size_t>(maxKeys)) {
    result.keys.resize(static_cast<std::size_t>(maxKeys));
  }
  return result;
}

}  // namespace fdtools::design
