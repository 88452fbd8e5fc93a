// The answers in the format a request asks for: the one switch over the
// writers that every front end uses.
#ifndef REPORT_WRITERS_H_
#define REPORT_WRITERS_H_

#include <ostream>

#include "report/Pipeline.h"
#include "report/Request.h"

namespace fdtools::report {

void writeAnswers(std::ostream& out, const Answers& answers, Format format);

}  // namespace fdtools::report

#endif  // REPORT_WRITERS_H_
