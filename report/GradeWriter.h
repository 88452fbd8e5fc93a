// Grades laid out for their readers: the terminal, JSON, a gradebook for a
// spreadsheet or an LMS, and Gradescope's results.json. The points and the
// feedback are all made in Grade.cpp; these only write them.
#ifndef REPORT_GRADEWRITER_H_
#define REPORT_GRADEWRITER_H_

#include <ostream>

#include "report/Grade.h"

namespace fdtools::report {

// Per answer its points, warnings and each question's criteria, a failed
// one with its feedback; with more than one answer, a last line of totals.
void writeGradesText(std::ostream& out, const Grades& grades);

// {"grade": {"answers": [...]}}.
void writeGradesJson(std::ostream& out, const Grades& grades);

// CSV (RFC 4180), one row per answer: file, student, the points of each
// question asked, total, maximum, warnings, error.
void writeGradebookCsv(std::ostream& out, const Grades& grades);

// Gradescope's results.json for `answer`: its score, its feedback as the
// output, and a test per criterion.
void writeGradescopeResults(std::ostream& out, const GradedAnswer& answer);

}  // namespace fdtools::report

#endif  // REPORT_GRADEWRITER_H_
