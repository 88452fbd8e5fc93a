// Grading students' answer sheets against an exercise, question by
// question and criterion by criterion, each failed criterion with a sentence
// of feedback that names the fact and the rows of data that show it. The
// command, the page and the Python package grade through here; the writers
// of GradeWriter.h only lay the grades out.
#ifndef REPORT_GRADE_H_
#define REPORT_GRADE_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/Schema.h"
#include "design/Witness.h"
#include "report/Pipeline.h"
#include "report/Request.h"

namespace fdtools::report {

struct GradedCriterion {
  // "keys", "closure", "equivalent", "lossless", "3NF", "form", ...
  std::string name;
  bool passed = false;
  double points = 0;
  double maxPoints = 0;
  // Empty when passed.
  std::string feedback;
  // Rows of example data that show the feedback, when some do (their text
  // is in the feedback too): the columns' names, each row's values, and the
  // row a lossy join adds (else empty).
  struct Rows {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> joinedRow;
  };
  std::optional<Rows> witness;
};

struct GradedQuestion {
  // "keys", "closure AB", "cover", "form", "form R1", "decomposition".
  std::string question;
  double points = 0;
  double maxPoints = 0;
  std::vector<GradedCriterion> criteria;
};

struct GradedAnswer {
  // As the front end names it (a file's path).
  std::string file;
  std::string student;
  double points = 0;
  double maxPoints = 0;
  // Why nothing on the sheet could be graded.
  std::optional<std::string> error;
  // How the sheet was read that may not be what was meant.
  std::vector<std::string> warnings;
  // Every question asked, in the same order for every answer.
  std::vector<GradedQuestion> questions;
};

struct Grades {
  std::vector<GradedAnswer> answers;
  // The questions asked: those of the points given and of every sheet.
  std::vector<std::string> questions;
  // Whether an answer could not be read at all (its file, not its sheet).
  bool unreadable = false;
};

// An answer as the front end has it: its name, and its text or why it has
// none.
struct AnswerInput {
  std::string name;
  std::optional<std::string> text;
  std::string readError;
};

struct GradeOutcome {
  // About the exercise (input 0) or the points asked.
  std::optional<Error> error;
  Grades grades;
};

// Points by name, as "keys=2,cover=3,closure AB=1": a question's name (or
// its kind: "closure", "form") sets the question's points, shared by its
// criteria; a criterion's name sets that criterion's. False with `error`.
bool readPoints(const std::string& text,
                std::vector<std::pair<std::string, double>>& points,
                std::string& error);

// Grades each of `answers` against the exercise `exercise` as `request`
// asks (its form, canonical, points, notation, letters).
GradeOutcome grade(const std::string& exercise,
                   const std::vector<AnswerInput>& answers,
                   const Request& request);

// Points as written: at most four decimals, no trailing zeros ("1.5").
std::string pointsText(double points);

}  // namespace fdtools::report

#endif  // REPORT_GRADE_H_
