// A student's answer sheet: labelled sections in the exercise notation,
// each a question, any of them optional, in any order; # comments, the
// first of which may name the student.
//
//   # student 20231234
//   keys: AB, BD                 {A,B}, {B,D} too
//   closure AB: ABCE             closure: {A,B}+ = {A,B,C,E}, or that alone
//   cover:                       dependencies on the line or the lines below
//     A -> B
//   form: 3NF                    the highest normal form of R
//   form R1: BCNF                of a table of the exercise's decomposition
//   decomposition:               the student's tables
//     R1(A, B, C)
//
// A section that cannot be read keeps its error (with the sheet's line),
// and the others are read all the same: each is graded on its own.
#ifndef NOTATION_ANSWERSHEET_H_
#define NOTATION_ANSWERSHEET_H_

#include <optional>
#include <string>
#include <vector>

#include "notation/InputFormat.h"

namespace fdtools::notation {

struct AnswerSection {
  enum class Kind { kKeys, kClosure, kCover, kForm, kDecomposition };
  Kind kind = Kind::kKeys;
  // The line of its label, from 1.
  int lineNumber = 0;
  // The question as the sheet asks it: "keys", "closure AB", "cover",
  // "form", "form R1", "decomposition".
  std::string question;
  // Set when the section cannot be read; the rest is then empty.
  std::optional<ParseError> error;
  // Keys: each key's names.
  std::vector<std::vector<std::string>> keys;
  // Closure: of what, and the closure claimed.
  std::vector<std::string> of;
  std::vector<std::string> closure;
  // Form: the table's name (empty for the relation itself), and the form
  // claimed: "1NF", "2NF", "3NF", "BCNF" or "4NF".
  std::string table;
  std::string form;
  // Cover: the dependencies; decomposition: the tables and their names.
  ParsedInput read;
};

struct AnswerSheet {
  // From the first comment line ("# student 20231234" names 20231234).
  std::string student;
  std::vector<AnswerSection> sections;
  // A line outside every section (before the first label) that is not a
  // comment: the first such, which nothing graded.
  std::optional<ParseError> strayLine;
};

// `text` read as an answer sheet, its names split into letters when
// `lettersAsNames` (as the exercise was read).
AnswerSheet readAnswerSheet(const std::string& text, bool lettersAsNames);

}  // namespace fdtools::notation

#endif  // NOTATION_ANSWERSHEET_H_
