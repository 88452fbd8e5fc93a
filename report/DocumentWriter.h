// The answers as a worked solution for people to paste or print: a LaTeX
// document (plain pdflatex, amsmath only) or a Markdown one, with every
// step. The two differ only in markup; what they say, and in which order,
// is one piece of code.
#ifndef REPORT_DOCUMENTWRITER_H_
#define REPORT_DOCUMENTWRITER_H_

#include <ostream>
#include <string>
#include <vector>

#include "report/Pipeline.h"

namespace fdtools::report {

enum class DocumentFormat { kLatex, kMarkdown };

// `text` as LaTeX typesets it literally, in text mode.
std::string latexEscaped(const std::string& text);

// `text` as XML (and HTML) character data or an attribute's value.
std::string xmlEscaped(const std::string& text);

// `answers` should hold steps (Options::steps); parts without them are
// written with their answers alone.
void writeDocument(std::ostream& out, const Answers& answers,
                   DocumentFormat format);

// An exercise sheet, then its answer key: each of `variants` as its schema
// and the questions its answers hold, then each one's worked solution.
void writeExerciseSheet(std::ostream& out, const std::string& title,
                        const std::vector<const Answers*>& variants,
                        DocumentFormat format);

}  // namespace fdtools::report

#endif  // REPORT_DOCUMENTWRITER_H_
