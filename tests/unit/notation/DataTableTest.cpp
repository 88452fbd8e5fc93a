// Tables of data as CSV and as the join tool writes them: what is read,
// how it is said, and every kind of bad input named by its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/DataTable.h"

namespace fdtools::notation {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The table's rows spelled back from its codes.
Rows rowsOf(const DataTable& table) {
  // Codes are stored column by column, as codes[c][r]. `value(c, code)` turns a column's code back
  // into its text.
  Rows rows(table.data.rowCount);
  for (std::size_t r = 0; r < table.data.rowCount; ++r) {
    for (int c = 0; c < table.data.columnCount(); ++c) {
      rows[r].push_back(table.value(c, table.data.codes[c][r]));
    }
  }
  return rows;
}

// The defaults describe a plain comma CSV without a byte order mark, a foreign encoding or blank
// lines. Most cases therefore give only name, text, separator, columns and rows.
struct ReadCase {
  const char* name;
  std::string text;
  // 0 lets the reader choose the separator, as in the semicolon and tab cases. A given ',' is used
  // even where a semicolon would fit, so "a;b" stays one column name.
  char separator;
  std::vector<std::string> columns;
  Rows rows;
  // How it was read.
  DataReading::Format format = DataReading::Format::kCsv;
  char separatorUsed = ',';
  bool iso88592 = false;
  bool byteOrderMark = false;
  int emptyLines = 0;
};

TEST(DataTable, ReadsWhatTheTextHolds) {
  const std::vector<ReadCase> cases = {
      {"plain", "a,b\n1,2\n3,4\n", 0, {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
      {"no final line end", "a,b\n1,2", 0, {"a", "b"}, {{"1", "2"}}},
      {"quotes keep separators, line ends and doubled quotes",
       "a,b\r\n\"x,y\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",\"\"\r\n",
       0,
       {"a", "b"},
       {{"x,y", "say \"hi\""}, {"two\r\nlines", ""}}},
      {"header names trimmed, values kept",
       " a , b\n 1,2 \n",
       0,
       {"a", "b"},
       {{" 1", "2 "}}},
      {"a separator at the end opens an empty field",
       "a,b\n1,\n",
       0,
       {"a", "b"},
       {{"1", ""}}},
      {"semicolons, commas inside values",
       "name;price\npen;1,50\nink;2,00\n",
       0,
       {"name", "price"},
       {{"pen", "1,50"}, {"ink", "2,00"}},
       DataReading::Format::kCsv,
       ';'},
      {"tabs",
       "a\tb\n1\t2\n",
       0,
       {"a", "b"},
       {{"1", "2"}},
       DataReading::Format::kCsv,
       '\t'},
      {"the separator given wins",
       "a;b,c\n1;2,3\n",
       ',',
       {"a;b", "c"},
       {{"1;2", "3"}}},
      {"one column", "a\n1\n2\n", 0, {"a"}, {{"1"}, {"2"}}},
      {"empty lines skipped and counted",
       "\na,b\n\n1,2\r\n\r\n3,4\n\n",
       0,
       {"a", "b"},
       {{"1", "2"}, {"3", "4"}},
       DataReading::Format::kCsv,
       ',',
       false,
       false,
       4},
      {"byte order mark dropped",
       "\xEF\xBB\xBFid,x\n1,2\n",
       0,
       {"id", "x"},
       {{"1", "2"}},
       DataReading::Format::kCsv,
       ',',
       false,
       true},
      {"not UTF-8: ISO 8859-2",
       "miasto\n\xA3\xF3"
       "d\xBC\n",
       0,
       {"miasto"},
       {{"\xC5\x81\xC3\xB3"
         "d\xC5\xBA"}},
       DataReading::Format::kCsv,
       ',',
       true},
      {"a join file, cells trimmed, types dropped",
       "join(Emp)\n\nEmp(id int, name)\n1, 'Ann, Jr'\n 2 ,Bob\n\nDept(d)\nx\n",
       0,
       {"id", "name"},
       {{"1", "'Ann, Jr'"}, {"2", "Bob"}},
       DataReading::Format::kJoinTable},
      {"one join table alone",
       "T(a, b)\n1, 2\n",
       0,
       {"a", "b"},
       {{"1", "2"}},
       DataReading::Format::kJoinTable},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DataTable> tables;
    DataReadError error;
    ASSERT_TRUE(readDataTables(c.text, c.separator, tables, error))
        << error.lineNumber << ": " << error.message;
    ASSERT_FALSE(tables.empty());
    const DataTable& table = tables.front();
    EXPECT_EQ(table.columns, c.columns);
    EXPECT_EQ(rowsOf(table), c.rows);
    EXPECT_EQ(table.reading.format, c.format);
    // Only CSV is checked for the separator, since the join-table cases do not set one.
    if (c.format == DataReading::Format::kCsv) {
      EXPECT_EQ(table.reading.separator, c.separatorUsed);
    }
    EXPECT_EQ(table.reading.iso88592, c.iso88592);
    EXPECT_EQ(table.reading.byteOrderMark, c.byteOrderMark);
    // Blank lines are counted whether LF or CR LF. "\na,b\n\n1,2\r\n\r\n3,4\n\n" has four: before
    // the header, after it, the CR LF one, and after 3,4.
    EXPECT_EQ(table.reading.emptyLines, c.emptyLines);
  }
}

// Column a holds x, y, x, so codes follow first appearance: 0, 1, 0, with cardinality 2. Column b
// holds "", 1, "", which is two values, one of them empty. So only column 1 gets an emptyCode, and
// its value reads back as "".
TEST(DataTable, KeepsEachValueOnceAndKnowsTheEmptyOne) {
  std::vector<DataTable> tables;
  DataReadError error;
  ASSERT_TRUE(readDataTables("a,b\nx,\ny,1\nx,\n", 0, tables, error));
  const DataTable& table = tables.front();
  EXPECT_EQ(table.data.cardinality, (std::vector<design::Code>{2, 2}));
  EXPECT_EQ(table.data.codes[0], (std::vector<design::Code>{0, 1, 0}));
  EXPECT_FALSE(table.data.emptyCode[0].has_value());
  ASSERT_TRUE(table.data.emptyCode[1].has_value());
  EXPECT_EQ(table.value(1, *table.data.emptyCode[1]), "");
}

// A join file gives one DataTable per table line, named by that line, in file order. The join(A,B)
// header itself gives no table.
TEST(DataTable, JoinFileHoldsEveryTable) {
  std::vector<DataTable> tables;
  DataReadError error;
  ASSERT_TRUE(readDataTables("join(A,B)\nA(x)\n1\n\nB(y, z)\n2, 3\n", 0, tables,
                             error));
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].name, "A");
  EXPECT_EQ(tables[1].name, "B");
  EXPECT_EQ(rowsOf(tables[1]), (Rows{{"2", "3"}}));
}

TEST(DataTable, BadInputIsNamedWithItsLine) {
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"a,b\n\"1,2\n3,4\n", 2, "a quoted field is not closed"},
      {"a,b\n1,2\n3\n", 3, "1 fields where the header has 2"},
      {"a,b\n1,2,3\n", 2, "3 fields where the header has 2"},
      {"a,b,a\n", 1, "the column name a is there twice"},
      {"a,,b\n", 1, "column 2 has no name"},
      {"x,\"a\nb\"\n", 1, "the name of column 2 holds a line break"},
      {"a,b\n1,x\"y\n", 2,
       "a quote inside a field that does not start with one: quote the whole "
       "field and double the quote"},
      {"a,b\n\"1\"x,2\n", 2, "text after the closing quote of a field"},
      {"a,c\n\"x\ny\",1\n\"1\n2\"x,3\n", 5,
       "text after the closing quote of a field"},
      {"", 0, "no header row: the data is empty"},
      {"\n  \n", 0, "no header row: the data is empty"},
      {"T(a, b)\n1, 2\n3\n", 3, "1 cells where T has 2 columns"},
      {"join(T)\nnot a table\n", 2,
       "expected a table line such as Emp(id, name): not a table"},
      {"T(a, a int)\n", 1, "the column name a is there twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<DataTable> tables;
    DataReadError error;
    EXPECT_FALSE(readDataTables(c.text, 0, tables, error));
    EXPECT_EQ(error.lineNumber, c.line);
    EXPECT_EQ(error.message, c.message);
    // A failed read leaves no tables behind, even when earlier tables were whole.
    EXPECT_TRUE(tables.empty());
  }
}

}  // namespace
}  // namespace fdtools::notation
