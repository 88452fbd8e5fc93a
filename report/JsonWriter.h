// The JSON form of the answers: one object that scripts and graders rely
// on. Always "version", "attributes", "tables", "dependencies" and
// "warnings", then one key per part of the command. Keys keep this order;
// every attribute list is in attribute order; names as NameEncoding.h says.
#ifndef REPORT_JSONWRITER_H_
#define REPORT_JSONWRITER_H_

#include <ostream>

#include "report/JsonStream.h"
#include "report/Pipeline.h"

namespace fdtools::report {

constexpr int kJsonVersion = 1;

// Indented by two, with a final line break.
void writeJson(std::ostream& out, const Answers& answers);

// The empty-cell rule of a table of data as JSON names it.
inline const char* emptyCellsName(bool nullDistinct) {
  return nullDistinct ? "distinct" : "equal";
}

// The candidate keys of a table of data as members of the object being
// written: "keys" (lists of `names`), "keysComplete", "keysStopped" when
// the search stopped, and "duplicateRows".
void writeDataKeys(JsonStream& json, const design::DataKeys& keys,
                   const std::vector<std::string>& names);

}  // namespace fdtools::report

#endif  // REPORT_JSONWRITER_H_
