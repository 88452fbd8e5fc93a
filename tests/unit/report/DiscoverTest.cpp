// Discovery and normalization of CSV text, end to end through the
// pipeline: the input file written must read back, as any input file is
// read, to exactly the minimal dependencies that hold by the definition;
// the tables of a normalized design must hold the distinct rows of their
// projections and join back to the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "design/DataJoin.h"
#include "notation/DataTable.h"
#include "report/Discover.h"
#include "report/NameEncoding.h"
#include "report/Pipeline.h"

namespace fdtools::report {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Headers as spreadsheets have them: dots, spaces, letters alone, names
// repeated after cleaning, arrows, nothing.
const std::vector<std::string> kHeaders = {
    "A",  "B", "id", "Sepal.Length", "first name", "x-y", "x_y",
    "C1", "→", "",   "Größe",        "a'",         "1st", "x y"};

struct RandomCsv {
  std::string text;
  std::vector<std::string> header;
  Rows rows;
};

RandomCsv randomCsv(std::mt19937& random) {
  RandomCsv csv;
  const int m = std::uniform_int_distribution<int>(1, 6)(random);
  const int n = std::uniform_int_distribution<int>(0, 14)(random);
  std::vector<std::string> pool = kHeaders;
  std::shuffle(pool.begin(), pool.end(), random);
  csv.header.assign(pool.begin(), pool.begin() + m);
  // The reader refuses empty and repeated header names: those stay out.
  for (std::string& name : csv.header) {
    if (name.empty()) name = "e";
  }
  std::sort(csv.header.begin(), csv.header.end());
  csv.header.erase(std::unique(csv.header.begin(), csv.header.end()),
                   csv.header.end());
  std::shuffle(csv.header.begin(), csv.header.end(), random);
  const std::vector<std::string> values = {"", "1", "2", "x", "a,b", "\"q\""};
  for (int r = 0; r < n; ++r) {
    std::vector<std::string>& row = csv.rows.emplace_back();
    for (std::size_t c = 0; c < csv.header.size(); ++c) {
      // A line of one empty cell is an empty line, which the reader skips
      // (and says so): one column gets no empty cells.
      const int least = csv.header.size() == 1 ? 1 : 0;
      const int most = 1 + static_cast<int>(c % 4);
      row.push_back(
          values[std::uniform_int_distribution<int>(least, most)(random)]);
    }
  }
  for (std::size_t c = 0; c < csv.header.size(); ++c) {
    csv.text += (c == 0 ? "" : ",") + csvField(csv.header[c]);
  }
  csv.text += "\n";
  for (const std::vector<std::string>& row : csv.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      csv.text += (c == 0 ? "" : ",") + csvField(row[c]);
    }
    csv.text += "\n";
  }
  return csv;
}

// Whether `left` (column bits) -> `right` holds, empty cells equal or not.
bool holds(const Rows& rows, unsigned left, std::size_t right,
           bool nullDistinct) {
  const auto equal = [&](const std::string& a, const std::string& b) {
    return a == b && !(nullDistinct && a.empty());
  };
  for (std::size_t a = 0; a < rows.size(); ++a) {
    for (std::size_t b = a + 1; b < rows.size(); ++b) {
      bool agree = true;
      for (std::size_t c = 0; c < rows[a].size() && agree; ++c) {
        if (left >> c & 1) agree = equal(rows[a][c], rows[b][c]);
      }
      if (agree && !equal(rows[a][right], rows[b][right])) return false;
    }
  }
  return true;
}

// name sets -> name, by the definition, in the names discovery gave.
std::set<std::pair<std::set<std::string>, std::string>> bruteDependencies(
    const RandomCsv& csv, const std::vector<std::string>& names,
    bool nullDistinct) {
  std::set<std::pair<std::set<std::string>, std::string>> found;
  const std::size_t m = csv.header.size();
  for (std::size_t right = 0; right < m; ++right) {
    for (unsigned left = 0; left < (1u << m); ++left) {
      if (left >> right & 1 || !holds(csv.rows, left, right, nullDistinct)) {
        continue;
      }
      bool minimal = true;
      for (std::size_t c = 0; c < m && minimal; ++c) {
        if (left >> c & 1) {
          minimal = !holds(csv.rows, left & ~(1u << c), right, nullDistinct);
        }
      }
      if (!minimal) continue;
      std::set<std::string> side;
      for (std::size_t c = 0; c < m; ++c) {
        if (left >> c & 1) side.insert(names[c]);
      }
      found.emplace(side, names[right]);
    }
  }
  return found;
}

Request requestFor(const std::string& command,
                   std::vector<OptionValue> options = {}) {
  RequestOutcome made = makeRequest(command, options);
  EXPECT_TRUE(made.request) << made.error;
  return *made.request;
}

TEST(DiscoverTest, InputFileReadsBackToWhatHoldsByDefinition) {
  std::mt19937 random(34);
  for (int round = 0; round < 400; ++round) {
    const RandomCsv csv = randomCsv(random);
    const bool nullDistinct = round % 2 == 1;
    Request request = requestFor(
        "discover", {{"null-distinct", nullDistinct ? "true" : "false"}});
    const DiscoverOutcome outcome = discoverData(csv.text, request);
    ASSERT_FALSE(outcome.error) << outcome.error->message << "\n" << csv.text;
    const DiscoverAnswer& answer = outcome.answer;
    ASSERT_TRUE(answer.complete());
    // Read as `fdtools synthesize -` reads it: notation and letters
    // decided by the text.
    notation::ParsedInput input;
    const std::optional<Error> error =
        readSchemaText(answer.file, 0, requestFor("keys"), input);
    ASSERT_FALSE(error) << error->message << "\n" << answer.file;
    ASSERT_EQ(input.relationNames, answer.names) << answer.file;
    std::set<std::pair<std::set<std::string>, std::string>> read;
    for (const design::NamedDependency& dependency : input.dependencies) {
      ASSERT_EQ(dependency.right.size(), 1u);
      read.emplace(
          std::set<std::string>(dependency.left.begin(), dependency.left.end()),
          dependency.right[0]);
    }
    EXPECT_EQ(read, bruteDependencies(csv, answer.names, nullDistinct))
        << "round " << round << "\n"
        << csv.text << answer.file;
  }
}

// The distinct rows of `csv` on `columns`, as text.
std::set<std::vector<std::string>> projection(const RandomCsv& csv,
                                              const std::vector<int>& columns) {
  std::set<std::vector<std::string>> rows;
  for (const std::vector<std::string>& row : csv.rows) {
    std::vector<std::string> part;
    for (const int c : columns) part.push_back(row[c]);
    rows.insert(part);
  }
  return rows;
}

TEST(NormalizeTest, TablesHoldTheirProjectionsAndJoinBack) {
  std::mt19937 random(3434);
  for (int round = 0; round < 300; ++round) {
    const RandomCsv csv = randomCsv(random);
    const bool bcnf = round % 2 == 1;
    const NormalizeOutcome outcome = normalizeData(
        csv.text, requestFor("normalize", {{"form", bcnf ? "BCNF" : "3NF"}}));
    ASSERT_FALSE(outcome.error) << outcome.error->message;
    const NormalizeAnswer& answer = outcome.answer;
    ASSERT_FALSE(answer.join.stop);
    EXPECT_TRUE(answer.join.equal) << "round " << round << "\n" << csv.text;
    EXPECT_EQ(answer.join.distinctRows,
              projection(csv,
                         [&] {
                           std::vector<int> all(csv.header.size());
                           for (std::size_t c = 0; c < all.size(); ++c) {
                             all[c] = static_cast<int>(c);
                           }
                           return all;
                         }())
                  .size());
    std::size_t cells = 0;
    std::set<int> covered;
    for (const NormalizedTable& table : answer.tables) {
      std::vector<notation::DataTable> read;
      notation::DataReadError error;
      ASSERT_TRUE(notation::readDataTables(table.csv, ',', read, error))
          << error.message << "\n"
          << table.csv;
      ASSERT_EQ(read.size(), 1u);
      std::set<std::vector<std::string>> rows;
      for (std::size_t r = 0; r < read[0].data.rowCount; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < read[0].data.columnCount(); ++c) {
          row.push_back(read[0].cell(c, r));
        }
        rows.insert(row);
      }
      EXPECT_EQ(rows.size(), read[0].data.rowCount) << "rows repeat";
      EXPECT_EQ(rows, projection(csv, table.columns)) << table.csv;
      cells += table.rows * table.columns.size();
      covered.insert(table.columns.begin(), table.columns.end());
    }
    EXPECT_EQ(covered.size(), csv.header.size());
    EXPECT_EQ(answer.cellsAfter, cells);
    EXPECT_EQ(answer.cellsBefore, csv.rows.size() * csv.header.size());
  }
}

// The join of projections against tables small enough to join by hand.
TEST(NormalizeTest, JoinBackTellsLossyFromLossless) {
  const auto data = [](std::vector<std::vector<design::Code>> columns) {
    design::DataColumns result;
    result.rowCount = columns[0].size();
    for (auto& codes : columns) {
      result.cardinality.push_back(
          *std::max_element(codes.begin(), codes.end()) + 1);
      result.emptyCode.push_back(std::nullopt);
      result.codes.push_back(std::move(codes));
    }
    return result;
  };
  struct Case {
    const char* name;
    design::DataColumns data;
    std::vector<std::vector<int>> tables;
    bool equal;
    std::size_t joined;
  };
  const std::vector<Case> cases = {
      // B -> C holds: the split on B is lossless.
      {"lossless",
       data({{1, 2, 3}, {1, 1, 2}, {5, 5, 6}}),
       {{0, 1}, {1, 2}},
       true,
       3},
      // Rows 1 and 2 share B and differ on A and C: two rows more.
      {"lossy", data({{1, 2}, {1, 1}, {5, 6}}), {{0, 1}, {1, 2}}, false, 4},
      // Nothing shared: every pair of the projections' rows.
      {"product", data({{1, 2}, {3, 4}}), {{0}, {1}}, false, 4},
      // Duplicate rows count once.
      {"duplicates", data({{1, 1, 2}, {3, 3, 3}}), {{0}, {1}}, true, 2},
      // The table itself.
      {"whole", data({{1, 2}, {1, 1}}), {{0, 1}}, true, 2},
  };
  for (const Case& each : cases) {
    design::WorkBudget budget{design::kJoinBackWorkBudget};
    const design::JoinBack join =
        design::joinProjections(each.data, each.tables, budget);
    EXPECT_EQ(join.equal, each.equal) << each.name;
    EXPECT_EQ(join.joinedRows, each.joined) << each.name;
    EXPECT_FALSE(join.stop) << each.name;
  }
  design::DataColumns wide = data({{0, 1, 2, 3, 4, 5, 6, 7},
                                   {0, 1, 2, 3, 4, 5, 6, 7},
                                   {0, 1, 2, 3, 4, 5, 6, 7}});
  design::WorkBudget small{4};
  const design::JoinBack stopped =
      design::joinProjections(wide, {{0}, {1}, {2}}, small);
  EXPECT_TRUE(stopped.stop);
  EXPECT_FALSE(stopped.equal);
}

TEST(DiscoverTest, RefusesWhatItCannotReadForSure) {
  const Request request = requestFor("discover");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"a,b\n1,2\n3\n", "1 fields where the header has 2"},
      {"a,a\n1,2\n", "a"},
      {"join(A, B)\n\nA(x, y)\n1,2\n\nB(y, z)\n2,3\n", "2 tables"},
      {"a,b\n\"1,2\n", "quote"},
  };
  for (const auto& [text, words] : cases) {
    const DiscoverOutcome outcome = discoverData(text, request);
    ASSERT_TRUE(outcome.error) << text;
    EXPECT_NE(outcome.error->message.find(words), std::string::npos)
        << outcome.error->message;
  }
}

}  // namespace
}  // namespace fdtools::report
