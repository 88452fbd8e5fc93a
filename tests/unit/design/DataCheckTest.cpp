// Dependencies and keys of a table of data against their definitions,
// pair of rows by pair of rows and subset of columns by subset, on random
// tables with repeated values and empty cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "design/DataCheck.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

using Row = std::vector<Code>;

struct RandomTable {
  DataColumns data;
  std::vector<Row> rows;
};

// Few values per column, so that rows agree often; code 0 stands for the
// empty cell in some columns.
RandomTable randomTable(std::mt19937& random) {
  RandomTable table;
  const int m = std::uniform_int_distribution<int>(1, 6)(random);
  const int n = std::uniform_int_distribution<int>(0, 12)(random);
  table.data.rowCount = static_cast<std::size_t>(n);
  table.data.codes.resize(static_cast<std::size_t>(m));
  table.rows.assign(static_cast<std::size_t>(n), Row(m));
  for (int c = 0; c < m; ++c) {
    const Code values = std::uniform_int_distribution<Code>(1, 3)(random);
    table.data.cardinality.push_back(values);
    table.data.emptyCode.push_back(random() % 2 == 0 ? std::optional<Code>(0)
                                                     : std::nullopt);
    for (int r = 0; r < n; ++r) {
      const Code code =
          std::uniform_int_distribution<Code>(0, values - 1)(random);
      table.data.codes[c].push_back(code);
      table.rows[r][c] = code;
    }
  }
  return table;
}

std::vector<int> randomColumns(std::mt19937& random, int m) {
  std::vector<int> columns;
  for (int c = 0; c < m; ++c) {
    if (random() % 3 == 0) columns.push_back(c);
  }
  return columns;
}

bool agree(const Row& a, const Row& b, const std::vector<int>& columns) {
  return std::all_of(columns.begin(), columns.end(),
                     [&](int c) { return a[c] == b[c]; });
}

// The first row j that disagrees on `right` with an earlier row agreeing
// on `left`, after the first row agreeing with it on `left`.
std::vector<std::size_t> bruteFunctional(const std::vector<Row>& rows,
                                         const std::vector<int>& left,
                                         const std::vector<int>& right) {
  for (std::size_t j = 0; j < rows.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      if (!agree(rows[i], rows[j], left)) continue;
      if (!agree(rows[i], rows[j], right)) {
        for (std::size_t first = 0; first < j; ++first) {
          if (agree(rows[first], rows[j], left)) return {first, j};
        }
      }
    }
  }
  return {};
}

// The row with `a`'s values on `keep` and `b`'s elsewhere in `context`.
Row mixed(const Row& a, const Row& b, const std::vector<int>& keep,
          const std::vector<int>& context) {
  Row made;
  for (const int c : context) {
    const bool fromA = std::find(keep.begin(), keep.end(), c) != keep.end();
    made.push_back(fromA ? a[c] : b[c]);
  }
  return made;
}

Row onContext(const Row& row, const std::vector<int>& context) {
  Row made;
  for (const int c : context) made.push_back(row[c]);
  return made;
}

class DataCheckProperties : public SetFormTest {};
FDTOOLS_FOR_EVERY_SET_FORM(DataCheckProperties);

TEST_P(DataCheckProperties, DependenciesAndLabelsAsDefined) {
  std::mt19937 random(17);
  int broken = 0;
  int brokenMvd = 0;
  for (int round = 0; round < 3000; ++round) {
    const RandomTable table = randomTable(random);
    const int m = table.data.columnCount();
    const std::vector<int> left = randomColumns(random, m);
    const std::vector<int> right = randomColumns(random, m);

    const RowLabels labels = labelRows(table.data, left);
    for (std::size_t a = 0; a < table.rows.size(); ++a) {
      for (std::size_t b = 0; b < table.rows.size(); ++b) {
        ASSERT_EQ(labels.label[a] == labels.label[b],
                  agree(table.rows[a], table.rows[b], left));
      }
    }

    const DataDependencyResult fd = checkFunctional(table.data, left, right);
    const std::vector<std::size_t> expected =
        bruteFunctional(table.rows, left, right);
    EXPECT_EQ(fd.holds, expected.empty());
    EXPECT_EQ(fd.rows, expected);
    broken += !fd.holds;

    // The relation is the table over every column.
    std::vector<int> context(static_cast<std::size_t>(m));
    for (int c = 0; c < m; ++c) context[c] = c;
    std::vector<int> keep = left;
    keep.insert(keep.end(), right.begin(), right.end());
    std::vector<Row> present;
    for (const Row& row : table.rows)
      present.push_back(onContext(row, context));
    std::vector<std::size_t> firstBroken;
    Row missing;
    for (std::size_t i = 0; i < table.rows.size() && firstBroken.empty(); ++i) {
      for (std::size_t j = 0; j < table.rows.size(); ++j) {
        if (!agree(table.rows[i], table.rows[j], left)) continue;
        const Row made = mixed(table.rows[i], table.rows[j], keep, context);
        if (std::find(present.begin(), present.end(), made) == present.end()) {
          firstBroken = {i, j};
          missing = made;
          break;
        }
      }
    }
    const DataDependencyResult mvd =
        checkMultivalued(table.data, left, right, context);
    EXPECT_EQ(mvd.holds, firstBroken.empty());
    EXPECT_EQ(mvd.rows, firstBroken);
    EXPECT_EQ(mvd.missingRow, missing);
    brokenMvd += !mvd.holds;
  }
  // The tables are small enough that both kinds fail often.
  EXPECT_GT(broken, 500);
  EXPECT_GT(brokenMvd, 100);
}

TEST_P(DataCheckProperties, KeysAreTheMinimalSetsOnWhichNoTwoRowsAgree) {
  std::mt19937 random(29);
  int withKeys = 0;
  int cut = 0;
  for (int round = 0; round < 3000; ++round) {
    const RandomTable table = randomTable(random);
    const int m = table.data.columnCount();
    const std::size_t n = table.rows.size();
    // Every set of columns on which no two rows agree, smallest first.
    std::vector<AttributeSet> expected;
    bool duplicate = false;
    for (std::uint32_t mask = 0; mask < (1u << m); ++mask) {
      std::vector<int> columns;
      for (int c = 0; c < m; ++c) {
        if (mask >> c & 1) columns.push_back(c);
      }
      bool unique = true;
      for (std::size_t a = 0; a < n && unique; ++a) {
        for (std::size_t b = a + 1; b < n && unique; ++b) {
          unique = !agree(table.rows[a], table.rows[b], columns);
        }
      }
      const AttributeSet set = AttributeSet::of(m, columns);
      const bool minimal = std::none_of(
          expected.begin(), expected.end(),
          [&](const AttributeSet& key) { return key.isSubsetOf(set); });
      if (unique && minimal) expected.push_back(set);
      if (mask + 1 == (1u << m) && !unique) duplicate = true;
    }
    std::sort(expected.begin(), expected.end(), AttributeSet::listOrder);
    const int maxKeys =
        round % 4 == 0 ? 1 + static_cast<int>(random() % 3) : kDefaultMaxKeys;
    WorkBudget budget{kDataKeysWorkBudget};
    const DataKeys keys = dataKeys(table.data, maxKeys, budget);
    EXPECT_EQ(keys.duplicate.has_value(), duplicate);
    if (keys.duplicate) {
      EXPECT_LT(keys.duplicate->first, keys.duplicate->second);
      EXPECT_EQ(table.rows[keys.duplicate->first],
                table.rows[keys.duplicate->second]);
    }
    if (expected.size() > static_cast<std::size_t>(maxKeys)) {
      ASSERT_TRUE(keys.stop.has_value());
      EXPECT_EQ(keys.stop->limit, Stop::Limit::kMaxKeys);
      ASSERT_EQ(keys.keys.size(), static_cast<std::size_t>(maxKeys));
      // The smallest keys come first; among keys of the last size kept,
      // any may be the ones kept.
      for (std::size_t k = 0; k < keys.keys.size(); ++k) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), keys.keys[k]),
                  expected.end());
        EXPECT_EQ(keys.keys[k].size(), expected[k].size());
      }
      ++cut;
    } else {
      EXPECT_FALSE(keys.stop.has_value());
      EXPECT_EQ(keys.keys, expected);
    }
    withKeys += !expected.empty() && n > 2;
  }
  EXPECT_GT(withKeys, 400);
  EXPECT_GT(cut, 50);
}

TEST(DataCheck, EmptyCellsMadeDistinctEqualNoOtherCell) {
  DataColumns data;
  data.rowCount = 4;
  data.codes = {{0, 1, 0, 0}, {2, 2, 2, 2}};
  data.cardinality = {2, 3};
  data.emptyCode = {Code{0}, std::nullopt};
  const DataColumns distinct = withEmptyCellsDistinct(data);
  EXPECT_EQ(distinct.codes[0], (std::vector<Code>{0, 1, 2, 3}));
  EXPECT_EQ(distinct.cardinality[0], 4u);
  EXPECT_EQ(distinct.codes[1], data.codes[1]);
  // Column 0 is a key once its empty cells differ, and not before.
  WorkBudget budget{kDataKeysWorkBudget};
  EXPECT_EQ(dataKeys(distinct, 10, budget).keys,
            std::vector<AttributeSet>{AttributeSet::of(2, {0})});
  EXPECT_TRUE(dataKeys(data, 10, budget).duplicate.has_value());
}

TEST(DataCheck, KeySearchStopsWithTheKeysItVerified) {
  // Forty columns of two values each over many rows: the search cannot
  // end within a tiny budget, and what it lists are keys all the same.
  std::mt19937 random(3);
  DataColumns data;
  data.rowCount = 2000;
  for (int c = 0; c < 40; ++c) {
    data.codes.emplace_back();
    for (std::size_t r = 0; r < data.rowCount; ++r) {
      data.codes.back().push_back(random() % 2);
    }
    data.cardinality.push_back(2);
    data.emptyCode.push_back(std::nullopt);
  }
  WorkBudget budget{20000};
  const DataKeys keys = dataKeys(data, kDefaultMaxKeys, budget);
  ASSERT_TRUE(keys.stop.has_value());
  EXPECT_EQ(keys.stop->search, Stop::Search::kDataKeys);
  EXPECT_EQ(keys.stop->limit, Stop::Limit::kWorkBudget);
  // At least one key, and each minimal: no column of it can go.
  ASSERT_FALSE(keys.keys.empty());
  for (const AttributeSet& key : keys.keys) {
    EXPECT_EQ(labelRows(data, key.ids()).count, data.rowCount);
    for (const int c : key.ids()) {
      AttributeSet fewer = key;
      fewer.erase(c);
      EXPECT_LT(labelRows(data, fewer.ids()).count, data.rowCount);
    }
  }
}

}  // namespace
}  // namespace fdtools::design
