#include "report/Writers.h"

#include "report/DocumentWriter.h"
#include "report/JsonWriter.h"
#include "report/TextWriter.h"

namespace fdtools::report {

void writeAnswers(std::ostream& out, const Answers& answers, Format format) {
  switch (format) {
    case Format::kJson:
      writeJson(out, answers);
      return;
    case Format::kLatex:
      writeDocument(out, answers, DocumentFormat::kLatex);
      return;
    case Format::kMarkdown:
      writeDocument(out, answers, DocumentFormat::kMarkdown);
      return;
    case Format::kText:
    // A quiz is made by generate alone, a picture by diagram (see
    // Diagram.h); the request refuses them elsewhere.
    case Format::kMoodle:
    case Format::kGift:
    case Format::kSvg:
    case Format::kDot:
    case Format::kTikz:
    case Format::kMermaid:
      writeText(out, answers);
      return;
  }
}

}  // namespace fdtools::report
