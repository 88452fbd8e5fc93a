// Tables of data as people keep them: CSV with a header row (RFC 4180
// quoting; comma, semicolon or tab; UTF-8 or ISO 8859-2; a byte order mark
// dropped), or tables in the join tool's format. Values are kept once per
// column and the rows as codes, so that a million rows fit in memory.
#ifndef NOTATION_DATATABLE_H_
#define NOTATION_DATATABLE_H_

#include <string>
#include <vector>

#include "design/DataCheck.h"

namespace fdtools::notation {

// How a text was read, for the reader to see that it was read as meant.
struct DataReading {
  enum class Format { kCsv, kJoinTable };
  Format format = Format::kCsv;
  // Of CSV: ',', ';' or '\t'.
  char separator = ',';
  // The bytes were not UTF-8, and were read as ISO 8859-2.
  bool iso88592 = false;
  bool byteOrderMark = false;
  // Lines with nothing on them, skipped.
  int emptyLines = 0;
};

struct DataTable {
  // Of a join table: its name; else empty.
  std::string name;
  std::vector<std::string> columns;
  design::DataColumns data;
  // values[c][code]: the text of a code of column c. Codes past the list
  // are empty cells made distinct (design::withEmptyCellsDistinct).
  std::vector<std::vector<std::string>> values;
  DataReading reading;

  const std::string& value(int column, design::Code code) const;
  // The text of row `row`'s cell in `column`.
  const std::string& cell(int column, std::size_t row) const {
    return value(column, data.codes[column][row]);
  }
};

struct DataReadError {
  // From 1; 0 when the error is about no one line.
  int lineNumber = 0;
  std::string message;
};

// `text` read as tables: the one table of a CSV text, or every table of a
// text in the join tool's format (a line "join(...)" first, or a table
// line "Name(a, b)"). `separator` is CSV's, or 0 to take the one that
// splits the first lines alike into the most fields. False, with `error`
// set, for text that is neither: an unclosed quote, a row of another
// length than the header, a header with a repeated or empty name.
bool readDataTables(const std::string& text, char separator,
                    std::vector<DataTable>& tables, DataReadError& error);

// `text` from ISO 8859-2 to UTF-8.
std::string fromIso88592(const std::string& text);

}  // namespace fdtools::notation

#endif  // NOTATION_DATATABLE_H_
