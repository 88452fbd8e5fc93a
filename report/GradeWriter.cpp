/*
 * Lays out a finished Grades record for four readers: indented text per answer with a closing mean
 * line, one nested JSON report, a CSV gradebook with one row per answer, and Gradescope's
 * results.json for a single answer. The writers only read the structs; the text mean is the one
 * figure they compute. Every point value goes through pointsText, so a value prints the same in
 * every layout. The JSON writers build a JsonStream inside the call, and its destructor at the end
 * of the function hands the buffered text to `out` before the call returns.
 */
#include "report/GradeWriter.h"

#include "report/JsonStream.h"
#include "report/JsonWriter.h"
#include "report/NameEncoding.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

// Gives, for example, "1.5 of 3" for points 1.5 and maxPoints 3, because pointsText drops trailing
// zeros.
std::string ofPoints(double points, double maxPoints) {
  return pointsText(points) + " of " + pointsText(maxPoints);
}

// Joins the warnings with "; " so they fit one CSV cell. No warnings give an empty string, and a
// single warning is returned unchanged.
std::string warningsText(const GradedAnswer& answer) {
  std::string text;
  for (const std::string& warning : answer.warnings) {
    if (!text.empty()) text += "; ";
    text += warning;
  }
  return text;
}

// The answer as text, as the terminal and Gradescope's output show it.
void answerText(std::ostream& out, const GradedAnswer& answer) {
  out << answer.file;
  if (!answer.student.empty()) out << " (student " << answer.student << ")";
  out << ": " << ofPoints(answer.points, answer.maxPoints) << " points\n";
  if (answer.error) out << "  error: " << *answer.error << "\n";
  for (const std::string& warning : answer.warnings) {
    out << "  warning: " << warning << "\n";
  }
  // A sheet that could not be read has nothing to show per question.
  if (answer.error) return;
  for (const GradedQuestion& question : answer.questions) {
    out << "  " << question.question << ": "
        << ofPoints(question.points, question.maxPoints) << "\n";
    for (const GradedCriterion& criterion : question.criteria) {
      out << "    " << (criterion.passed ? "passed" : "failed") << " "
          << criterion.name << " ("
          << ofPoints(criterion.points, criterion.maxPoints) << ")";
      // Grade.h leaves feedback empty for a passed criterion, so a passed line ends at the points
      // with no colon.
      if (!criterion.feedback.empty()) out << ": " << criterion.feedback;
      out << "\n";
    }
  }
}

// Adds a "witness" member to an object the caller already has open. "joinedRow" appears only when
// the rows show a lossy join.
void witnessJson(JsonStream& json, const GradedCriterion::Rows& witness) {
  json.key("witness");
  json.beginObject();
  json.key("columns");
  json.strings(witness.columns);
  json.key("rows");
  json.beginArray();
  for (const std::vector<std::string>& row : witness.rows) json.strings(row);
  json.endArray();
  if (!witness.joinedRow.empty()) {
    json.key("joinedRow");
    json.strings(witness.joinedRow);
  }
  json.endObject();
}

}  // namespace

void writeGradesText(std::ostream& out, const Grades& grades) {
  double total = 0;
  for (std::size_t a = 0; a < grades.answers.size(); ++a) {
    // Puts a blank line between answers, not after the last one.
    if (a > 0) out << "\n";
    answerText(out, grades.answers[a]);
    total += grades.answers[a].points;
  }
  // A single answer gets no summary line, since its mean would repeat its own total. The mean's
  // maximum is read from the first answer only. Example: answers of 2 and 3 points out of 5 give
  // "2 answers graded, mean 2.5 of 5 points".
  if (grades.answers.size() > 1) {
    const double maxPoints = grades.answers.front().maxPoints;
    out << "\n"
        << grades.answers.size() << " answers graded, mean "
        << ofPoints(total / static_cast<double>(grades.answers.size()),
                    maxPoints)
        << " points\n";
  }
}

// Points go through numberText(pointsText(...)) rather than number(), because number() takes only
// a long long and would lose a fraction such as 1.5.
void writeGradesJson(std::ostream& out, const Grades& grades) {
  JsonStream json(out);
  json.beginObject();
  json.key("version");
  json.number(kJsonVersion);
  json.key("grade");
  json.beginObject();
  json.key("questions");
  json.strings(grades.questions);
  json.key("answers");
  json.beginArray();
  for (const GradedAnswer& answer : grades.answers) {
    json.beginObject();
    json.key("file");
    json.string(answer.file);
    json.key("student");
    json.string(answer.student);
    json.key("points");
    json.numberText(pointsText(answer.points));
    json.key("maxPoints");
    json.numberText(pointsText(answer.maxPoints));
    // "error" is written for every answer, as null when the sheet was read, so a reader need not
    // test whether the key exists.
    json.key("error");
    if (answer.error) {
      json.string(*answer.error);
    } else {
      json.null();
    }
    json.key("warnings");
    json.strings(answer.warnings);
    json.key("questions");
    json.beginArray();
    for (const GradedQuestion& question : answer.questions) {
      json.beginObject();
      json.key("question");
      json.string(question.question);
      json.key("points");
      json.numberText(pointsText(question.points));
      json.key("maxPoints");
      json.numberText(pointsText(question.maxPoints));
      json.key("criteria");
      json.beginArray();
      for (const GradedCriterion& criterion : question.criteria) {
        json.beginObject();
        json.key("name");
        json.string(criterion.name);
        json.key("passed");
        json.boolean(criterion.passed);
        json.key("points");
        json.numberText(pointsText(criterion.points));
        json.key("maxPoints");
        json.numberText(pointsText(criterion.maxPoints));
        json.key("feedback");
        json.string(criterion.feedback);
        // The witness is the only optional member of a criterion, and it comes after "feedback".
        if (criterion.witness) witnessJson(json, *criterion.witness);
        json.endObject();
      }
      json.endArray();
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.endObject();
  json.endObject();
}

// The header columns come from grades.questions, but each row walks answer.questions. The cells
// stay under their headings only because every answer lists every question in the same order, as
// Grade.h states.
void writeGradebookCsv(std::ostream& out, const Grades& grades) {
  out << "file,student";
  for (const std::string& question : grades.questions) {
    out << "," << csvField(question);
  }
  // Lines end in CRLF, as RFC 4180 writes records.
  out << ",total,max,warnings,error\r\n";
  for (const GradedAnswer& answer : grades.answers) {
    out << csvField(answer.file) << "," << csvField(answer.student);
    for (const GradedQuestion& question : answer.questions) {
      // A question's cell holds only its points; the maximum for the whole sheet goes in the "max"
      // column.
      out << "," << pointsText(question.points);
    }
    out << "," << pointsText(answer.points) << ","
        << pointsText(answer.maxPoints) << ","
        << csvField(warningsText(answer)) << ","
        << csvField(answer.error.value_or("")) << "\r\n";
  }
}

void writeGradescopeResults(std::ostream& out, const GradedAnswer& answer) {
  JsonStream json(out);
  json.beginObject();
  json.key("score");
  json.numberText(pointsText(answer.points));
  json.key("output");
  std::string summary;
  // The output text puts the error first, then each warning on its own line. A sheet with neither
  // gives an empty string.
  if (answer.error) summary = "error: " + *answer.error;
  for (const std::string& warning : answer.warnings) {
    summary += (summary.empty() ? "" : "\n") + ("warning: " + warning);
  }
  json.string(summary);
  json.key("tests");
  json.beginArray();
  // Flattens the questions: each criterion becomes one test named "question: criterion", for
  // example "closure AB: closure", with the criterion's own points as score and max_score.
  for (const GradedQuestion& question : answer.questions) {
    for (const GradedCriterion& criterion : question.criteria) {
      json.beginObject();
      json.key("name");
      json.string(question.question + ": " + criterion.name);
      json.key("score");
      json.numberText(pointsText(criterion.points));
      json.key("max_score");
      json.numberText(pointsText(criterion.maxPoints));
      json.key("status");
      json.string(criterion.passed ? "passed" : "failed");
      json.key("output");
      json.string(criterion.feedback);
      json.endObject();
    }
  }
  json.endArray();
  json.endObject();
}

}  // namespace fdtools::report
