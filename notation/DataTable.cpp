#include "notation/DataTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>

#include "frame/TextUtil.h"
#include "notation/InputFormat.h"
#include "notation/Utf8.h"

namespace fdtools::notation {
namespace {

using design::Code;

// The code points of ISO 8859-2's bytes 0xA0 to 0xFF; the bytes below
// are those of ISO 8859-1, which are their own code points.
constexpr char16_t kIso88592High[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8,
    0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105,
    0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F,
    0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
    0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150,
    0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162,
    0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111,
    0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F,
    0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The most rows a table may have: codes and row numbers are 32 bits.
constexpr std::size_t kMaxRows = 0xFFFFFFF0u;

// Rows read to choose CSV's separator.
constexpr int kSeparatorProbeRows = 50;

// A hash of `text`, eight bytes at a time.
std::uint64_t hashOf(std::string_view text) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
  std::size_t at = 0;
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  };
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    mix(word);
  }
  // An empty view may have no data at all.
  std::uint64_t tail = 0;
  if (at < text.size()) std::memcpy(&tail, text.data() + at, text.size() - at);
  mix(tail);
  return hash;
}

// The values of one column, each kept once, by open addressing: a
// column of a million distinct values is looked up a million times, and
// a table of nodes would miss the cache on nearly every one.
class ColumnValues {
 public:
  ColumnValues() : slots_(kFirstSlots) {}

  Code code(std::string_view value) {
    const std::uint64_t hash = hashOf(value);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & (slots_.size() - 1);;
         at = (at + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[at];
      if (slot.code == kEmpty) {
        const Code code = static_cast<Code>(distinct_.size());
        distinct_.emplace_back(value);
        hashes_.push_back(hash);
        slot = {code, tag};
        if (distinct_.size() * 2 > slots_.size()) grow();
        return code;
      }
      if (slot.tag == tag && distinct_[slot.code] == value) return slot.code;
    }
  }
  std::optional<Code> find(std::string_view value) const {
    const std::uint64_t hash = hashOf(value);
    for (std::size_t at = hash & (slots_.size() - 1);;
         at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.code == kEmpty) return std::nullopt;
      if (distinct_[slot.code] == value) return slot.code;
    }
  }
  Code count() const { return static_cast<Code>(distinct_.size()); }
  std::vector<std::string> take() {
    slots_.clear();
    return std::move(distinct_);
  }

 private:
  static constexpr Code kEmpty = ~Code{0};
  static constexpr std::size_t kFirstSlots = 64;
  struct Slot {
    Code code = kEmpty;
    std::uint32_t tag = 0;
  };

  void grow() {
    std::vector<Slot> larger(slots_.size() * 2);
    for (Code code = 0; code < distinct_.size(); ++code) {
      const std::uint64_t hash = hashes_[code];
      std::size_t at = hash & (larger.size() - 1);
      while (larger[at].code != kEmpty) at = (at + 1) & (larger.size() - 1);
      larger[at] = {code, static_cast<std::uint32_t>(hash >> 32)};
    }
    slots_.swap(larger);
  }

  std::vector<std::string> distinct_;
  std::vector<std::uint64_t> hashes_;
  std::vector<Slot> slots_;
};

// Builds a table row by row from its cells.
class TableBuilder {
 public:
  explicit TableBuilder(DataTable& table)
      : table_(table), values_(table.columns.size()) {
    table_.data.codes.resize(table.columns.size());
  }
  bool full() const { return table_.data.rowCount >= kMaxRows; }
  template <class Cell>
  void add(const std::vector<Cell>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      table_.data.codes[c].push_back(values_[c].code(cells[c]));
    }
    ++table_.data.rowCount;
  }
  void finish() {
    for (ColumnValues& column : values_) {
      table_.data.cardinality.push_back(column.count());
      table_.data.emptyCode.push_back(column.find(""));
      table_.values.push_back(column.take());
    }
  }

 private:
  DataTable& table_;
  std::vector<ColumnValues> values_;
};

// Column names: each given, each once.
bool checkNames(const std::vector<std::string>& names, int line,
                DataReadError& error) {
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (names[c].empty()) {
      error = {line, "column " + std::to_string(c + 1) + " has no name"};
      return false;
    }
    // No schema can name it, and it would break every line it is shown on.
    if (names[c].find_first_of("\r\n") != std::string::npos) {
      error = {line, "the name of column " + std::to_string(c + 1) +
                         " holds a line break"};
      return false;
    }
    for (std::size_t d = 0; d < c; ++d) {
      if (names[d] == names[c]) {
        error = {line, "the column name " + names[c] + " is there twice"};
        return false;
      }
    }
  }
  return true;
}

// RFC 4180 records, one at a time. A record ends at LF or CR LF outside
// quotes; a quoted field holds anything, its quotes doubled.
class CsvRecords {
 public:
  CsvRecords(std::string_view text, char separator)
      : text_(text), separator_(separator) {}

  int line() const { return line_; }
  int emptyLines() const { return emptyLines_; }

  // The next record into `fields`, and the line it starts on. False at the
  // end of the text, or with `error` set. The fields view the text, or for
  // a field with doubled quotes, the reader itself until the next record.
  bool next(std::vector<std::string_view>& fields, int& start,
            DataReadError& error) {
    fields.clear();
    unquoted_.clear();
    // Lines with nothing on them hold no record.
    while (at_ < text_.size() && lineEndLength() > 0) {
      at_ += lineEndLength();
      ++line_;
      ++emptyLines_;
    }
    if (at_ >= text_.size()) return false;
    start = line_;
    while (true) {
      std::string_view& field = fields.emplace_back();
      if (text_[at_] == '"') {
        if (!quoted(field, error)) return false;
      } else {
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != separator_ &&
               lineEndLength() == 0) {
          if (text_[at_] == '"') {
            error = {line_,
                     "a quote inside a field that does not start with "
                     "one: quote the whole field and double the quote"};
            return false;
          }
          ++at_;
        }
        field = text_.substr(from, at_ - from);
      }
      if (at_ >= text_.size()) return true;
      if (text_[at_] == separator_) {
        ++at_;
        // A separator at the very end opens one more, empty, field.
        if (at_ >= text_.size()) {
          fields.emplace_back();
          return true;
        }
        continue;
      }
      at_ += lineEndLength();
      ++line_;
      return true;
    }
  }

 private:
  // 1 at LF, 2 at CR LF, else 0.
  std::size_t lineEndLength() const {
    if (text_[at_] == '\n') return 1;
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
      return 2;
    return 0;
  }

  bool quoted(std::string_view& field, DataReadError& error) {
    const int opened = line_;
    ++at_;
    const std::size_t begin = at_;
    // Only a field with a doubled quote needs a copy of its own.
    std::string* copy = nullptr;
    while (true) {
      const std::size_t quote = text_.find('"', at_);
      if (quote == std::string_view::npos) {
        error = {opened, "a quoted field is not closed"};
        return false;
      }
      for (std::size_t k = at_; k < quote; ++k) line_ += text_[k] == '\n';
      if (copy != nullptr) copy->append(text_.substr(at_, quote - at_));
      at_ = quote + 1;
      if (at_ < text_.size() && text_[at_] == '"') {
        if (copy == nullptr) {
          copy = &unquoted_.emplace_back(text_.substr(begin, quote - begin));
        }
        *copy += '"';
        ++at_;
        continue;
      }
      field = copy != nullptr ? std::string_view(*copy)
                              : text_.substr(begin, quote - begin);
      if (at_ < text_.size() && text_[at_] != separator_ &&
          lineEndLength() == 0) {
        error = {line_, "text after the closing quote of a field"};
        return false;
      }
      return true;
    }
  }

  std::string_view text_;
  char separator_;
  // The fields of this record that had doubled quotes, unquoted; a deque,
  // so that the fields' views stay valid as it grows.
  std::deque<std::string> unquoted_;
  std::size_t at_ = 0;
  int line_ = 1;
  int emptyLines_ = 0;
};

// The separator that splits the header and the rows after it alike into
// the most fields; ',' when none of them splits anything.
char chooseSeparator(std::string_view text) {
  char best = ',';
  std::size_t bestFields = 1;
  bool bestAlike = false;
  for (const char separator : {',', ';', '\t'}) {
    CsvRecords records(text, separator);
    std::vector<std::string_view> fields;
    int start = 0;
    DataReadError error;
    if (!records.next(fields, start, error)) continue;
    const std::size_t width = fields.size();
    bool alike = true;
    for (int r = 0; r < kSeparatorProbeRows && alike; ++r) {
      if (!records.next(fields, start, error)) {
        alike = error.message.empty();
        break;
      }
      alike = fields.size() == width;
    }
    // A separator that splits alike beats one that does not, then more
    // fields beat fewer.
    if (width > 1 &&
        ((alike && !bestAlike) || (alike == bestAlike && width > bestFields))) {
      best = separator;
      bestFields = width;
      bestAlike = alike;
    }
  }
  return best;
}

bool readCsv(std::string_view text, char separator, DataTable& table,
             DataReadError& error) {
  table.reading.format = DataReading::Format::kCsv;
  table.reading.separator = separator;
  CsvRecords records(text, separator);
  std::vector<std::string_view> fields;
  int start = 0;
  if (!records.next(fields, start, error)) {
    if (error.message.empty()) error = {0, "no header row: the data is empty"};
    return false;
  }
  for (const std::string_view name : fields) {
    table.columns.push_back(trimmed(std::string(name)));
  }
  if (!checkNames(table.columns, start, error)) return false;
  TableBuilder builder(table);
  while (records.next(fields, start, error)) {
    if (fields.size() != table.columns.size()) {
      error = {start, std::to_string(fields.size()) +
                          " fields where the "
                          "header has " +
                          std::to_string(table.columns.size())};
      return false;
    }
    if (builder.full()) {
      error = {start, "more rows than can be checked"};
      return false;
    }
    builder.add(fields);
  }
  if (!error.message.empty()) return false;
  builder.finish();
  table.reading.emptyLines = records.emptyLines();
  return true;
}

// Lines of text without their line ends, CR LF or LF.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A table line of the join tool: a name, then column names in
// parentheses. The name holds none of CSV's separators or quotes, which
// tells it from a header row.
bool isJoinTableLine(const std::string& line) {
  const std::size_t open = line.find('(');
  if (open == std::string::npos || open == 0 || line.back() != ')') {
    return false;
  }
  return line.substr(0, open).find_first_of(",;\t\"") == std::string::npos;
}

bool isJoinHeader(std::string line) {
  removeSpaces(line);
  return line.starts_with("join(") && line.ends_with(")");
}

bool readJoinTables(const std::vector<std::string_view>& lines,
                    std::size_t first, std::vector<DataTable>& tables,
                    DataReadError& error) {
  std::size_t at = first;
  if (isJoinHeader(trimmed(std::string(lines[at])))) ++at;
  while (at < lines.size()) {
    const std::string line = trimmed(std::string(lines[at]));
    const int lineNumber = static_cast<int>(at) + 1;
    ++at;
    if (line.empty()) continue;
    if (!isJoinTableLine(line)) {
      error = {lineNumber,
               "expected a table line such as Emp(id, name): " + line};
      return false;
    }
    DataTable& table = tables.emplace_back();
    table.reading.format = DataReading::Format::kJoinTable;
    const std::size_t open = line.find('(');
    table.name = trimmed(line.substr(0, open));
    // A column is the first word of its descriptor; the rest is its type.
    for (const std::string& descriptor :
         split(line.substr(open + 1, line.size() - open - 2), ',')) {
      const std::vector<std::string> words = split(trimmed(descriptor), ' ');
      table.columns.push_back(words.empty() ? "" : words.front());
    }
    if (!checkNames(table.columns, lineNumber, error)) return false;
    TableBuilder builder(table);
    for (; at < lines.size(); ++at) {
      std::string row(lines[at]);
      trim(row);
      if (row.empty()) break;
      std::vector<std::string> cells = split(row, ',');
      if (cells.size() != table.columns.size()) {
        error = {static_cast<int>(at) + 1,
                 std::to_string(cells.size()) + " cells where " + table.name +
                     " has " + std::to_string(table.columns.size()) +
                     " columns"};
        return false;
      }
      for (std::string& cell : cells) trim(cell);
      builder.add(cells);
    }
    builder.finish();
  }
  if (tables.empty()) {
    error = {static_cast<int>(first) + 1, "no table after the join line"};
    return false;
  }
  return true;
}

}  // namespace

const std::string& DataTable::value(int column, design::Code code) const {
  static const std::string empty;
  const std::vector<std::string>& known = values[column];
  return code < known.size() ? known[code] : empty;
}

std::string fromIso88592(const std::string& text) {
  std::string utf8;
  utf8.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const unsigned cp = byte < 0xA0 ? byte : kIso88592High[byte - 0xA0];
    if (cp < 0x80) {
      utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      utf8 += static_cast<char>(0xC0 | cp >> 6);
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | cp >> 12);
      utf8 += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return utf8;
}

bool readDataTables(const std::string& input, char separator,
                    std::vector<DataTable>& tables, DataReadError& error) {
  tables.clear();
  DataReading reading;
  std::string text = withoutByteOrderMark(input, reading.byteOrderMark);
  if (!isValidUtf8(text)) {
    text = fromIso88592(text);
    reading.iso88592 = true;
  }
  // The first line with something on it tells the format.
  std::string firstLine;
  std::size_t from = 0;
  while (from < text.size() && firstLine.empty()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    firstLine = trimmed(text.substr(from, end - from));
    if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
    from = end + 1;
  }
  if (firstLine.empty()) {
    error = {0, "no header row: the data is empty"};
    return false;
  }
  bool read = false;
  if (isJoinHeader(firstLine) || isJoinTableLine(firstLine)) {
    const std::vector<std::string_view> lines = linesOf(text);
    std::size_t first = 0;
    while (isEmptyLine(std::string(lines[first]))) ++first;
    read = readJoinTables(lines, first, tables, error);
  } else {
    DataTable& table = tables.emplace_back();
    read = readCsv(text, separator != 0 ? separator : chooseSeparator(text),
                   table, error);
  }
  if (!read) {
    tables.clear();
    return false;
  }
  for (DataTable& table : tables) {
    table.reading.iso88592 = reading.iso88592;
    table.reading.byteOrderMark = reading.byteOrderMark;
  }
  return true;
}

}  // namespace fdtools::notation
