// The engine for Python: the pipeline and the input format, with bytes for
// names and texts. The Python package (fdtools/__init__.py) turns these
// into its API; nothing here decides an answer.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <tuple>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "design/Audit.h"
#include "frame/FileTree.h"
#include "frame/TextInputFile.h"
#include "notation/InputFormat.h"
#include "report/Discover.h"
#include "report/Generate.h"
#include "report/Grade.h"
#include "report/GradeWriter.h"
#include "report/JsonWriter.h"
#include "report/Pipeline.h"
#include "report/Request.h"
#include "report/Writers.h"

namespace py = pybind11;

namespace {

// Raised as fdtools.InputError by the package: (message, input, line,
// whole input, the message with where it is).
py::object inputError;

[[noreturn]] void raise(const fdtools::report::Error& error) {
  PyErr_SetObject(
      inputError.ptr(),
      py::make_tuple(error.message, error.input, error.lineNumber,
                     error.wholeInput, fdtools::report::errorText(error))
          .ptr());
  throw py::error_already_set();
}

[[noreturn]] void raise(const std::string& message) {
  raise(fdtools::report::Error{0, 0, message});
}

// What `fdtools COMMAND` answers on `text` (and `second`) with `options`,
// name/value pairs as report/Request.h names them, in the format they ask
// for. A request the options do not make raises ValueError with the
// command's own words.
std::string run(const std::string& command, const py::bytes& text,
                const std::optional<py::bytes>& second,
                const std::vector<std::pair<std::string, py::bytes>>& options) {
  std::vector<fdtools::report::OptionValue> values;
  for (const auto& [name, value] : options) values.emplace_back(name, value);
  const fdtools::report::RequestOutcome made =
      fdtools::report::makeRequest(command, values);
  if (!made.request) throw py::value_error(made.error);
  std::optional<std::string> secondText;
  if (second) secondText = std::string(*second);
  const std::string input = text;
  fdtools::report::Outcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = fdtools::report::run(input, secondText, *made.request);
  }
  if (outcome.error) raise(*outcome.error);
  std::ostringstream out;
  fdtools::report::writeAnswers(out, outcome.answers, made.request->format);
  return out.str();
}

std::vector<std::string> asStrings(const std::vector<py::bytes>& names) {
  return {names.begin(), names.end()};
}

using Sides =
    std::vector<std::pair<std::vector<py::bytes>, std::vector<py::bytes>>>;

// An input text holding exactly these tables and dependencies (FDs, then
// MVDs); a table or name it cannot write raises InputError.
py::bytes writeInput(const std::vector<std::vector<py::bytes>>& tables,
                     const Sides& dependencies, const Sides& multivalued) {
  std::string text;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const fdtools::notation::WrittenLine line =
        fdtools::notation::writeTableLine(asStrings(tables[t]));
    if (!line.line) raise("table " + std::to_string(t) + ": " + line.problem);
    text += *line.line + "\n";
  }
  text += "\n";
  for (const bool isMultivalued : {false, true}) {
    const Sides& list = isMultivalued ? multivalued : dependencies;
    for (std::size_t d = 0; d < list.size(); ++d) {
      const fdtools::notation::WrittenLine line =
          fdtools::notation::writeDependencyLine(asStrings(list[d].first),
                                                 asStrings(list[d].second),
                                                 isMultivalued);
      if (!line.line) {
        raise(std::string(isMultivalued ? "multivalued dependency "
                                        : "dependency ") +
              std::to_string(d) + ": " + line.problem);
      }
      text += *line.line + "\n";
    }
  }
  return py::bytes(text);
}

// Names as a closure argument: one table line.
py::bytes nameList(const std::vector<py::bytes>& names) {
  if (names.empty()) return py::bytes("");
  const fdtools::notation::WrittenLine line =
      fdtools::notation::writeTableLine(asStrings(names));
  if (!line.line) raise(line.problem);
  return py::bytes(*line.line);
}

// A file read as fdtools reads one: CR LF as LF, a byte 0x1A ends it.
py::bytes readFile(const std::string& path) {
  std::string text;
  std::string error;
  if (!fdtools::readTextFile(path, text, error)) {
    throw py::value_error("cannot read " + path + ": " + error);
  }
  return py::bytes(text);
}

// What `fdtools grade --json` answers for the exercise `exercise` and the
// answers, each a name with its text, or with None and why it has none.
std::string grade(
    const py::bytes& exercise,
    const std::vector<std::tuple<py::bytes, std::optional<py::bytes>,
                                 std::string>>& answers,
    const std::vector<std::pair<std::string, py::bytes>>& options) {
  std::vector<fdtools::report::OptionValue> values;
  for (const auto& [name, value] : options) values.emplace_back(name, value);
  const fdtools::report::RequestOutcome made =
      fdtools::report::makeRequest("grade", values);
  if (!made.request) throw py::value_error(made.error);
  std::vector<fdtools::report::AnswerInput> inputs;
  for (const auto& [name, text, error] : answers) {
    fdtools::report::AnswerInput& input = inputs.emplace_back();
    input.name = std::string(name);
    if (text) input.text = std::string(*text);
    input.readError = error;
  }
  const std::string exerciseText = exercise;
  fdtools::report::GradeOutcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = fdtools::report::grade(exerciseText, inputs, *made.request);
  }
  if (outcome.error) raise(*outcome.error);
  std::ostringstream out;
  fdtools::report::writeGradesJson(out, outcome.grades);
  return out.str();
}

// What `fdtools generate` writes with `options`.
std::string generate(
    const std::vector<std::pair<std::string, py::bytes>>& options) {
  std::vector<fdtools::report::OptionValue> values;
  for (const auto& [name, value] : options) values.emplace_back(name, value);
  const fdtools::report::RequestOutcome made =
      fdtools::report::makeRequest("generate", values);
  if (!made.request) throw py::value_error(made.error);
  fdtools::report::GenerateOutcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = fdtools::report::generateExercises(*made.request);
  }
  if (outcome.error) throw py::value_error(outcome.error->message);
  std::ostringstream out;
  fdtools::report::writeGenerated(out, outcome.answer, made.request->format);
  return out.str();
}

// What `fdtools discover --json` answers for the data `data`.
std::string discover(const py::bytes& data, const std::string& source,
                     const std::vector<std::pair<std::string, py::bytes>>&
                         options) {
  std::vector<fdtools::report::OptionValue> values;
  for (const auto& [name, value] : options) values.emplace_back(name, value);
  values.emplace_back("json", "true");
  const fdtools::report::RequestOutcome made =
      fdtools::report::makeRequest("discover", values);
  if (!made.request) throw py::value_error(made.error);
  fdtools::report::Request request = *made.request;
  request.source = source;
  const std::string text = data;
  fdtools::report::DiscoverOutcome outcome;
  {
    py::gil_scoped_release unlocked;
    outcome = fdtools::report::discoverData(text, request);
  }
  if (outcome.error) raise(*outcome.error);
  std::ostringstream out;
  fdtools::report::writeDiscovered(out, outcome.answer,
                                   fdtools::report::Format::kJson);
  return out.str();
}

// The files under a folder, as the command takes a folder of answers.
std::vector<std::string> filesUnder(const std::string& folder) {
  std::vector<std::string> files;
  std::string error;
  if (!fdtools::filesUnder(folder, files, error)) {
    throw py::value_error("cannot read the folder " + folder + ": " + error);
  }
  return files;
}

}  // namespace

PYBIND11_MODULE(_engine, module) {
  module.doc() = "The fdtools engine; use the fdtools package.";
  module.def("set_input_error", [](py::object type) { inputError = type; });
  module.def("run", &run, py::arg("command"), py::arg("text"),
             py::arg("second"), py::arg("options"));
  module.def("write_input", &writeInput, py::arg("tables"),
             py::arg("dependencies"), py::arg("multivalued"));
  module.def("name_list", &nameList, py::arg("names"));
  module.def("read_file", &readFile, py::arg("path"));
  module.def("grade", &grade, py::arg("exercise"), py::arg("answers"),
             py::arg("options"));
  module.def("files_under", &filesUnder, py::arg("folder"));
  module.def("generate", &generate, py::arg("options"));
  module.def("discover", &discover, py::arg("data"), py::arg("source"),
             py::arg("options"));
  module.attr("DEFAULT_MAX_KEYS") = fdtools::design::kDefaultMaxKeys;
  module.attr("JSON_VERSION") = fdtools::report::kJsonVersion;
}
