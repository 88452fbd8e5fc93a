// Discovered dependencies against the definition: on random tables, every
// subset of columns is tried as a left side on every pair of rows, and the
// minimal ones that hold must be exactly those discovered, both when the
// search compares every pair and when it samples and verifies.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "design/DataCheck.h"
#include "design/Discovery.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

// Few values per column, so that rows agree often; code 0 stands for the
// empty cell in some columns.
DataColumns randomData(std::mt19937& random, int m, int n, Code most) {
  DataColumns data;
  data.rowCount = static_cast<std::size_t>(n);
  data.codes.resize(static_cast<std::size_t>(m));
  for (int c = 0; c < m; ++c) {
    const Code values = std::uniform_int_distribution<Code>(1, most)(random);
    data.cardinality.push_back(values);
    data.emptyCode.push_back(random() % 2 == 0 ? std::optional<Code>(0)
                                               : std::nullopt);
    for (int r = 0; r < n; ++r) {
      data.codes[c].push_back(
          std::uniform_int_distribution<Code>(0, values - 1)(random));
    }
  }
  // Some columns copy another, or a function of another, so that
  // dependencies with left sides of every size are common.
  for (int c = 1; c < m; ++c) {
    if (random() % 4 != 0) continue;
    const int from = static_cast<int>(random() % static_cast<unsigned>(c));
    for (int r = 0; r < n; ++r) {
      data.codes[c][r] = data.codes[from][r] % data.cardinality[c];
    }
  }
  return data;
}

using Found = std::set<std::pair<std::vector<int>, int>>;

bool holds(const DataColumns& data, unsigned left, int right) {
  for (std::size_t a = 0; a < data.rowCount; ++a) {
    for (std::size_t b = a + 1; b < data.rowCount; ++b) {
      bool agree = true;
      for (int c = 0; c < data.columnCount() && agree; ++c) {
        if (left >> c & 1) agree = data.codes[c][a] == data.codes[c][b];
      }
      if (agree && data.codes[right][a] != data.codes[right][b]) return false;
    }
  }
  return true;
}

Found bruteDiscovery(const DataColumns& data) {
  const int m = data.columnCount();
  Found found;
  for (int right = 0; right < m; ++right) {
    for (unsigned left = 0; left < (1u << m); ++left) {
      if (left >> right & 1 || !holds(data, left, right)) continue;
      bool minimal = true;
      for (int c = 0; c < m && minimal; ++c) {
        if (left >> c & 1) minimal = !holds(data, left & ~(1u << c), right);
      }
      if (!minimal) continue;
      std::vector<int> ids;
      for (int c = 0; c < m; ++c) {
        if (left >> c & 1) ids.push_back(c);
      }
      found.emplace(ids, right);
    }
  }
  return found;
}

Found asFound(const Discovery& discovery) {
  Found found;
  for (const DiscoveredDependency& dependency : discovery.dependencies) {
    found.emplace(dependency.left.ids(), dependency.right);
  }
  return found;
}

class DiscoveryTest : public SetFormTest {};

TEST_P(DiscoveryTest, ExactlyTheMinimalDependenciesThatHold) {
  std::mt19937 random(20261213);
  for (int round = 0; round < 1500; ++round) {
    const int m = std::uniform_int_distribution<int>(1, 7)(random);
    const int n = std::uniform_int_distribution<int>(0, 16)(random);
    DataColumns data = randomData(random, m, n, 4);
    if (round % 3 == 0) data = withEmptyCellsDistinct(std::move(data));
    const Found expected = bruteDiscovery(data);
    // Every pair compared, and sampled then verified on every row.
    for (const std::uint64_t allPairs : {kAllPairsCells, std::uint64_t{0}}) {
      WorkBudget budget{kDiscoveryWorkBudget};
      const Discovery discovery = discoverDependencies(data, budget, allPairs);
      ASSERT_FALSE(discovery.stop) << "round " << round;
      ASSERT_EQ(asFound(discovery), expected)
          << "round " << round << ", all pairs " << allPairs;
      // In list order, then by right side.
      for (std::size_t i = 1; i < discovery.dependencies.size(); ++i) {
        const DiscoveredDependency& a = discovery.dependencies[i - 1];
        const DiscoveredDependency& b = discovery.dependencies[i];
        ASSERT_TRUE(AttributeSet::listOrder(a.left, b.left) ||
                    (a.left == b.left && a.right < b.right));
      }
    }
  }
}

// Wider than one word of columns (made of a few columns and functions of
// them, so that the dependencies stay countable): what is listed holds and
// is minimal, and the sampled search finds what comparing every pair
// finds.
TEST_P(DiscoveryTest, WideTablesAgreeBetweenSearches) {
  std::mt19937 random(7);
  for (const int m : {70, 140, 300}) {
    DataColumns data = randomData(random, m, 10, 3);
    for (int c = 4; c < m; ++c) {
      const int from = c % 7 == 0 ? static_cast<int>(random() % 4) : 0;
      data.codes[c] = data.codes[from];
      data.cardinality[c] = data.cardinality[from];
      if (c % 5 == 0) {
        for (Code& code : data.codes[c]) code = code == 0 ? 1 : code;
        data.cardinality[c] = std::max<Code>(data.cardinality[c], 2);
      }
    }
    WorkBudget all{kDiscoveryWorkBudget};
    const Discovery byPairs = discoverDependencies(data, all);
    WorkBudget sampled{kDiscoveryWorkBudget};
    const Discovery verified = discoverDependencies(data, sampled, 0);
    ASSERT_FALSE(byPairs.stop);
    ASSERT_FALSE(verified.stop);
    EXPECT_GT(byPairs.dependencies.size(), static_cast<std::size_t>(m));
    EXPECT_EQ(asFound(byPairs), asFound(verified)) << m << " columns";
    for (std::size_t i = 0; i < byPairs.dependencies.size(); i += 97) {
      const DiscoveredDependency& dependency = byPairs.dependencies[i];
      const std::vector<int> left = dependency.left.ids();
      EXPECT_TRUE(checkFunctional(data, left, {dependency.right}).holds);
      for (std::size_t k = 0; k < left.size(); ++k) {
        std::vector<int> fewer = left;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(k));
        EXPECT_FALSE(checkFunctional(data, fewer, {dependency.right}).holds);
      }
    }
  }
}

FDTOOLS_FOR_EVERY_SET_FORM(DiscoveryTest);

// A small budget stops the search; what it lists holds all the same.
TEST(DiscoveryStopTest, StoppedSearchListsOnlyWhatHolds) {
  std::mt19937 random(11);
  const DataColumns data = randomData(random, 30, 400, 3);
  for (const std::uint64_t allPairs : {kAllPairsCells, std::uint64_t{0}}) {
    WorkBudget budget{20000};
    const Discovery discovery = discoverDependencies(data, budget, allPairs);
    ASSERT_TRUE(discovery.stop);
    EXPECT_EQ(discovery.stop->search, Stop::Search::kDiscovery);
    EXPECT_EQ(discovery.stop->of, 30u);
    for (const DiscoveredDependency& dependency : discovery.dependencies) {
      EXPECT_TRUE(
          checkFunctional(data, dependency.left.ids(), {dependency.right})
              .holds);
    }
  }
  DataColumns wide;
  wide.rowCount = 1;
  wide.codes.assign(kMaxDiscoveryColumns + 1, std::vector<Code>{0});
  wide.cardinality.assign(kMaxDiscoveryColumns + 1, 1);
  wide.emptyCode.assign(kMaxDiscoveryColumns + 1, std::nullopt);
  WorkBudget budget{kDiscoveryWorkBudget};
  const Discovery discovery = discoverDependencies(wide, budget);
  ASSERT_TRUE(discovery.stop);
  EXPECT_EQ(discovery.stop->limit, Stop::Limit::kWidth);
}

}  // namespace
}  // namespace fdtools::design
