/*
 * Turns one table of data into the dependencies and keys that hold in it, and then into a design
 * split into tables. discoverData reads exactly one table, optionally makes empty cells distinct,
 * gives the columns names of the exercise notation, runs dependency discovery and the key search
 * under separate work budgets, and writes the result as an exercise input file. normalizeData
 * sends that file back through the pipeline's run as a synthesize request, maps each synthesized
 * table's names back to data columns, writes each projection's distinct rows as CSV, and joins the
 * projections to compare with the data. summaryLines feeds the file's comments, the JSON "summary"
 * and the text output alike.
 */
#include "report/Discover.h"

#include <algorithm>
#include <set>

#include "notation/ExerciseFormat.h"
#include "report/JsonStream.h"
#include "report/JsonWriter.h"
#include "report/NameEncoding.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

// The header's names as names of the exercise notation: each byte that
// cannot be in a word becomes "_", a name that is still not one (or is
// empty) becomes column_N, and a name taken already gets _2, _3, ...
std::vector<std::string> attributeNames(
    const std::vector<std::string>& columns) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    std::string name = columns[c];
    // Only single bytes below 0x80 are tested and replaced, so the bytes of a multi-byte UTF-8
    // character are left as they are.
    for (char& byte : name) {
      const std::string one(1, byte);
      if (static_cast<unsigned char>(byte) < 0x80 &&
          !notation::isExerciseName(one)) {
        byte = '_';
      }
    }
    // The whole name is tested again after the byte pass, since a name can still fail as a whole
    // (an empty header cell does); the column number is 1-based, so the third column becomes
    // column_3.
    if (!notation::isExerciseName(name)) {
      name = "column_" + std::to_string(c + 1);
    }
    const std::string base = name;
    // The loop tests `taken` for each candidate, so two columns named "a" give "a" and "a_2", and
    // a third gives "a_3"; the suffix always grows from the unsuffixed base.
    for (int n = 2; taken.count(name) > 0; ++n) {
      name = base + "_" + std::to_string(n);
    }
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

// Names come in the order set.ids() yields them; every id must index `answer.names`.
std::vector<std::string> namesOf(const DiscoverAnswer& answer,
                                 const design::AttributeSet& set) {
  std::vector<std::string> names;
  for (const int c : set.ids()) names.push_back(answer.names[c]);
  return names;
}

std::string commaList(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::string braced(const std::vector<std::string>& names) {
  return "{" + commaList(names) + "}";
}

// The keys of the data in words: listed, or why there are none.
std::string keysText(const DiscoverAnswer& answer) {
  // Duplicate rows take precedence over any listed keys: the answer is then "none" and the reason.
  if (answer.keys.duplicate) {
    return "none: " + duplicateRowsText(answer.keys.duplicate->first,
                                        answer.keys.duplicate->second);
  }
  std::string text;
  for (const design::AttributeSet& key : answer.keys.keys) {
    if (!text.empty()) text += ", ";
    text += braced(namesOf(answer, key));
  }
  // A stopped key search keeps the keys found so far and adds why it stopped in parentheses; with
  // no keys and no stop the text is empty.
  if (answer.keys.stop) text += " (" + stopText(*answer.keys.stop) + ")";
  return text;
}

// The count comes before the word: plural(1, "row", "rows") gives "1 row", and 0 or 2 give "0
// rows" and "2 rows".
std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What was discovered and how, a sentence a line: the file's comments,
// JSON's "summary", the page's lines above the dependencies.
std::vector<std::string> summaryLines(const DiscoverAnswer& answer) {
  std::vector<std::string> lines;
  lines.push_back(
      "Discovered in " +
      (answer.source.empty() ? std::string("the data") : answer.source) + ": " +
      dataReadingText(answer.table) + "; empty cells " +
      emptyCellsText(answer.nullDistinct) + ".");
  lines.push_back(
      plural(answer.discovery.dependencies.size(), "dependency holds",
             "dependencies hold") +
      " in the data, each with a minimal left side and one attribute on the "
      "right.");
  if (answer.discovery.stop) {
    lines.push_back("Not all: " + stopText(*answer.discovery.stop) + ".");
  }
  std::string renamed;
  // Only columns whose notation name differs from the header are listed; attributeNames gives one
  // name per column, so both vectors have the same length.
  for (std::size_t c = 0; c < answer.names.size(); ++c) {
    if (answer.names[c] == answer.table.columns[c]) continue;
    if (!renamed.empty()) renamed += ", ";
    renamed += "'" + answer.table.columns[c] + "' as " + answer.names[c];
  }
  if (!renamed.empty()) {
    lines.push_back("Columns renamed to be names of the notation: " + renamed +
                    ".");
  }
  lines.push_back("Candidate keys of the data: " + keysText(answer) + ".");
  return lines;
}

// The input file: the summary as comments, then the relation and one
// dependency a line.
std::string discoveredFile(const DiscoverAnswer& answer) {
  // Each summary line becomes a "# " comment, so the file reads back as an input file; the
  // relation is always named R, and each dependency has a single attribute on its right.
  std::string text;
  for (const std::string& line : summaryLines(answer)) {
    text += "# " + line + "\n";
  }
  text += notation::exerciseRelationLine("R", answer.names);
  for (const design::DiscoveredDependency& dependency :
       answer.discovery.dependencies) {
    text += notation::exerciseDependencyLine(namesOf(answer, dependency.left),
                                             {answer.names[dependency.right]});
  }
  return text;
}

std::optional<Error> readOneTable(const std::string& text,
                                  const Request& request,
                                  notation::DataTable& table) {
  std::vector<notation::DataTable> tables;
  notation::DataReadError readError;
  // The Error carries the reader's line number, with its last field set exactly when that number
  // is 0.
  if (!notation::readDataTables(text, request.separator, tables, readError)) {
    return Error{0, readError.lineNumber, readError.message,
                 readError.lineNumber == 0};
  }
  // Zero tables and two or more tables are both refused, with the tables' names listed; `table` is
  // assigned only on success.
  if (tables.size() != 1) {
    std::vector<std::string> names;
    for (const notation::DataTable& each : tables) names.push_back(each.name);
    return Error{0, 0,
                 "the data holds " + std::to_string(tables.size()) +
                     " tables (" + listedInWords(names) +
                     "); give a file of one table",
                 true};
  }
  table = std::move(tables.front());
  return std::nullopt;
}

// The keys are fixed and in this order; "stopped" appears only when discovery stopped, which is
// also when "complete" is false.
void writeDiscoverJson(JsonStream& json, const DiscoverAnswer& answer) {
  json.beginObject();
  json.key("columns");
  json.strings(answer.table.columns);
  json.key("names");
  json.strings(answer.names);
  json.key("rows");
  json.number(static_cast<long long>(answer.table.data.rowCount));
  json.key("read");
  json.string(dataReadingText(answer.table));
  json.key("emptyCells");
  json.string(emptyCellsName(answer.nullDistinct));
  json.key("dependencies");
  json.beginArray();
  for (const design::DiscoveredDependency& dependency :
       answer.discovery.dependencies) {
    json.beginObject();
    json.key("left");
    json.strings(namesOf(answer, dependency.left));
    json.key("right");
    json.strings({answer.names[dependency.right]});
    json.endObject();
  }
  json.endArray();
  writeDataKeys(json, answer.keys, answer.names);
  json.key("complete");
  json.boolean(answer.complete());
  if (answer.discovery.stop) {
    json.key("stopped");
    json.string(stopText(*answer.discovery.stop));
  }
  json.key("summary");
  json.strings(summaryLines(answer));
  json.key("file");
  json.string(answer.file);
  json.endObject();
}

// Any form other than BCNF or 4NF reads as the 3NF synthesis, matching normalizeData's default.
std::string methodText(design::NormalFormName method) {
  switch (method) {
    case design::NormalFormName::kBcnf:
      return "BCNF decomposition";
    case design::NormalFormName::k4nf:
      return "4NF decomposition";
    default:
      return "3NF synthesis";
  }
}

std::string joinText(const NormalizeAnswer& answer) {
  const design::JoinBack& join = answer.join;
  // A stopped join says only why it stopped: its counts are then not reported.
  if (join.stop) return stopText(*join.stop);
  if (join.equal) {
    return "the tables join back to exactly the " +
           plural(join.distinctRows, "distinct row", "distinct rows") +
           " of the data";
  }
  return "the tables do not join back to the data: their join has " +
         plural(join.joinedRows, "row", "rows") + ", the data " +
         plural(join.distinctRows, "distinct row", "distinct rows");
}

std::string cellsText(const NormalizeAnswer& answer) {
  std::string text = std::to_string(answer.cellsBefore) + " before, " +
                     std::to_string(answer.cellsAfter) + " after";
  // The share is rounded by adding 0.5 before truncating: 40 cells before and 36 after gives 90%;
  // with no cells before, no share is written, so nothing is divided by zero.
  if (answer.cellsBefore > 0) {
    const double share = 100.0 * static_cast<double>(answer.cellsAfter) /
                         static_cast<double>(answer.cellsBefore);
    text += " (" + std::to_string(static_cast<int>(share + 0.5)) + "%)";
  }
  return text;
}

}  // namespace

DiscoverOutcome discoverData(const std::string& text, const Request& request) {
  DiscoverOutcome outcome;
  DiscoverAnswer& answer = outcome.answer;
  if (auto error = readOneTable(text, request, answer.table)) {
    outcome.error = error;
    return outcome;
  }
  answer.source = request.source;
  answer.nullDistinct = request.nullDistinct;
  // Empty cells are made distinct before discovery and the key search, so both see the same data.
  if (request.nullDistinct) {
    answer.table.data =
        design::withEmptyCellsDistinct(std::move(answer.table.data));
  }
  // Names are made before discoveredFile, which writes them.
  answer.names = attributeNames(answer.table.columns);
  design::WorkBudget budget{design::kDiscoveryWorkBudget};
  answer.discovery = design::discoverDependencies(answer.table.data, budget);
  design::WorkBudget keyBudget{design::kDataKeysWorkBudget};
  answer.keys = design::dataKeys(answer.table.data, request.maxKeys, keyBudget);
  answer.file = discoveredFile(answer);
  return outcome;
}

std::string tableFileName(const NormalizedTable& table) {
  return table.name + ".csv";
}

// Failures of reading the data come back unchanged from discoverData; a failure to read the
// discovered file back is reported with the pipeline's own message appended.
NormalizeOutcome normalizeData(const std::string& text,
                               const Request& request) {
  NormalizeOutcome outcome;
  NormalizeAnswer& answer = outcome.answer;
  DiscoverOutcome discovered = discoverData(text, request);
  if (discovered.error) {
    outcome.error = discovered.error;
    return outcome;
  }
  answer.discovered = std::move(discovered.answer);
  const DiscoverAnswer& found = answer.discovered;
  const notation::DataTable& table = found.table;
  answer.method = request.form.value_or(design::NormalFormName::k3nf);
  // The design is made from the discovered file as any input file is.
  Request synthesize = request;
  synthesize.command = Command::kSynthesize;
  synthesize.notation = Notation::kExercise;
  synthesize.letters = notation::LetterMode::kWords;
  synthesize.format = Format::kText;
  synthesize.steps = false;
  synthesize.source.clear();
  const Outcome made = run(found.file, std::nullopt, synthesize);
  if (made.error || !made.answers.synthesis) {
    outcome.error = Error{0, 0,
                          "the discovered dependencies could not be read "
                          "back (please report this): " +
                              (made.error ? made.error->message : ""),
                          true};
    return outcome;
  }
  const design::Schema& schema = made.answers.schema;
  answer.schemaFile = made.answers.synthesis->file;
  std::vector<std::vector<int>> columnsOf;
  int number = 0;
  for (const design::AttributeSet& tableSet : made.answers.synthesis->tables) {
    NormalizedTable& part = answer.tables.emplace_back();
    part.name = "R" + std::to_string(++number);
    // Each synthesized name is looked up among the discovered names; attributeNames made them
    // unique, so each maps to one column, and sorting puts the columns back in the data's order.
    for (const std::string& name : schema.namesOf(tableSet)) {
      const auto at = std::find(found.names.begin(), found.names.end(), name);
      part.columns.push_back(static_cast<int>(at - found.names.begin()));
    }
    std::sort(part.columns.begin(), part.columns.end());
    std::string csv;
    // The header row first, each field through csvField, each line ended with CRLF.
    for (std::size_t k = 0; k < part.columns.size(); ++k) {
      csv += (k == 0 ? "" : ",") + csvField(found.names[part.columns[k]]);
    }
    csv += "\r\n";
    // One row is written for each distinct projection onto the table's columns, taken from the
    // rows distinctRows returns.
    const std::vector<std::size_t> rows =
        design::distinctRows(table.data, part.columns);
    for (const std::size_t r : rows) {
      const std::size_t start = csv.size();
      for (std::size_t k = 0; k < part.columns.size(); ++k) {
        csv += (k == 0 ? "" : ",") + csvField(table.cell(part.columns[k], r));
      }
      // A row of one empty cell would be an empty line, which readers
      // skip: it is written quoted.
      if (csv.size() == start) csv += "\"\"";
      csv += "\r\n";
    }
    part.csv = std::move(csv);
    part.rows = rows.size();
    // The cells of all tables are summed: data of 10 rows and 4 columns is 40 before; tables of 3
    // rows by 2 columns and 10 rows by 3 columns give 6 + 30 = 36 after.
    answer.cellsAfter += part.rows * part.columns.size();
    columnsOf.push_back(part.columns);
  }
  answer.cellsBefore = table.data.rowCount * table.columns.size();
  design::WorkBudget budget{design::kJoinBackWorkBudget};
  // The projections are joined in the order of `answer.tables`, one column list each.
  answer.join = design::joinProjections(table.data, columnsOf, budget);
  return outcome;
}

void writeDiscovered(std::ostream& out, const DiscoverAnswer& answer,
                     Format format) {
  // Every format but JSON writes the discovered input file as it is.
  if (format != Format::kJson) {
    out << answer.file;
    return;
  }
  JsonStream json(out);
  json.beginObject();
  json.key("version");
  json.number(kJsonVersion);
  json.key("discover");
  writeDiscoverJson(json, answer);
  json.endObject();
}

void writeNormalized(std::ostream& out, const NormalizeAnswer& answer,
                     Format format) {
  const DiscoverAnswer& found = answer.discovered;
  // The JSON nests the whole discover object under "normalize"; "schemaFile" gives the file's
  // name, not its content.
  if (format == Format::kJson) {
    JsonStream json(out);
    json.beginObject();
    json.key("version");
    json.number(kJsonVersion);
    json.key("normalize");
    json.beginObject();
    json.key("discover");
    writeDiscoverJson(json, found);
    json.key("method");
    json.string(methodText(answer.method));
    json.key("tables");
    json.beginArray();
    for (const NormalizedTable& table : answer.tables) {
      json.beginObject();
      json.key("name");
      json.string(table.name);
      json.key("columns");
      std::vector<std::string> names;
      for (const int c : table.columns) names.push_back(found.names[c]);
      json.strings(names);
      json.key("rows");
      json.number(static_cast<long long>(table.rows));
      json.key("file");
      json.string(tableFileName(table));
      json.endObject();
    }
    json.endArray();
    json.key("schemaFile");
    json.string(kNormalizedSchemaFile);
    json.key("joinsBack");
    json.boolean(answer.join.equal);
    json.key("joinedRows");
    json.number(static_cast<long long>(answer.join.joinedRows));
    json.key("distinctRows");
    json.number(static_cast<long long>(answer.join.distinctRows));
    json.key("join");
    json.string(joinText(answer));
    json.key("cellsBefore");
    json.number(static_cast<long long>(answer.cellsBefore));
    json.key("cellsAfter");
    json.number(static_cast<long long>(answer.cellsAfter));
    json.endObject();
    json.endObject();
    return;
  }
  out << "data: " << dataReadingText(found.table) << "\n";
  out << "empty cells: " << emptyCellsText(found.nullDistinct) << "\n";
  // `discovery.stop` is present exactly when complete() is false, so the stop is read only then.
  out << "dependencies: "
      << plural(found.discovery.dependencies.size(), "holds", "hold")
      << (found.complete() ? ", every minimal one"
                           : ", not all: " + stopText(*found.discovery.stop))
      << "\n";
  out << "keys of the data: " << keysText(found) << "\n";
  out << "design: " << methodText(answer.method) << ", "
      << plural(answer.tables.size(), "table", "tables") << "\n";
  for (const NormalizedTable& table : answer.tables) {
    std::vector<std::string> names;
    for (const int c : table.columns) names.push_back(found.names[c]);
    out << "  " << table.name << "(" << commaList(names)
        << "): " << plural(table.rows, "row", "rows") << ", "
        << tableFileName(table) << "\n";
  }
  out << "schema: " << kNormalizedSchemaFile << "\n";
  out << "join: " << joinText(answer) << "\n";
  out << "cells: " << cellsText(answer) << "\n";
}

std::optional<std::string> discoverStopText(const DiscoverAnswer& answer) {
  if (!answer.discovery.stop) return std::nullopt;
  return stopText(*answer.discovery.stop);
}

}  // namespace fdtools::report
