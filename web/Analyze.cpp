/*
 * Serves the web page: takes a command name, the input text and a JSON string of options, and
 * returns a JSON string holding the answers, a {"document": ...} object wrapping other output, or
 * an {"error": ...} object. run turns the options into name and value strings, builds a Request
 * with makeRequest, then sends discover, grade and generate to their own functions and every other
 * command through report::run. analyze turns a thrown std::exception into the same error object.
 */
#include "web/Analyze.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "report/Diagram.h"
#include "report/Discover.h"
#include "report/Generate.h"
#include "report/Grade.h"
#include "report/GradeWriter.h"
#include "report/Pipeline.h"
#include "report/Request.h"
#include "report/Writers.h"

namespace fdtools::web {
namespace {

std::string errorJson(const std::string& message) {
  return nlohmann::json{{"error", message}}.dump();
}

std::string run(const std::string& command, const std::string& inputText,
                const std::string& optionsText) {
  // Parsing with exceptions off yields a discarded value on bad JSON, which the object check
  // rejects; an empty options string means no options.
  const nlohmann::json json =
      optionsText.empty() ? nlohmann::json::object()
                          : nlohmann::json::parse(optionsText, nullptr, false);
  if (!json.is_object()) return errorJson("options are not a JSON object");
  // The page's answers are JSON unless it asks for a document.
  std::vector<report::OptionValue> values;
  // A diagram is a picture (SVG unless the format says otherwise).
  if (!json.contains("format") && command != "diagram") {
    // The default format goes in before the loop, so an explicit "format" option is the one
    // makeRequest sees.
    values.emplace_back("format", "json");
  }
  std::optional<std::string> second;
  std::string source;
  // "second" and "source" are taken out here and never reach makeRequest; other values become
  // strings, booleans as "true" or "false".
  for (const auto& [name, value] : json.items()) {
    if (name == "second") {
      if (!value.is_string()) return errorJson("second: not a string");
      second = value.get<std::string>();
      continue;
    }
    // The name of the file opened, as the command names its input.
    if (name == "source") {
      if (!value.is_string()) return errorJson("source: not a string");
      source = value.get<std::string>();
      continue;
    }
    if (value.is_string()) {
      values.emplace_back(name, value.get<std::string>());
    } else if (value.is_boolean()) {
      values.emplace_back(name, value.get<bool>() ? "true" : "false");
    } else if (value.is_number_integer()) {
      // An integer is passed as its decimal text, for example -5 as "-5"; floats, null, arrays and
      // objects are refused.
      values.emplace_back(name, value.dump());
    } else {
      return errorJson(name + ": not a string, an integer or a boolean");
    }
  }
  const report::RequestOutcome made = report::makeRequest(command, values);
  if (!made.request) return errorJson(made.error);
  report::Request request = *made.request;
  // source is not an option makeRequest knows, so it is set on the finished request.
  request.source = source;
  std::ostringstream out;
  if (request.command == report::Command::kDiscover) {
    // The input text is the data.
    const report::DiscoverOutcome found =
        report::discoverData(inputText, request);
    if (found.error) return errorJson(report::errorText(*found.error));
    report::writeDiscovered(out, found.answer, report::Format::kJson);
    return out.str();
  }
  if (request.command == report::Command::kGrade) {
    // The answer sheet is the second text.
    const report::GradeOutcome graded = report::grade(
        inputText, {{"answer", second.value_or(""), ""}}, request);
    if (graded.error) return errorJson(report::errorText(*graded.error));
    report::writeGradesJson(out, graded.grades);
    return out.str();
  }
  if (request.command == report::Command::kGenerate) {
    const report::GenerateOutcome generated =
        report::generateExercises(request);
    if (generated.error) return errorJson(generated.error->message);
    report::writeGenerated(out, generated.answer, request.format);
    // JSON output is already a JSON string; any other format is wrapped as a document.
    if (request.format == report::Format::kJson) return out.str();
    return nlohmann::json{{"document", out.str()}}.dump();
  }
  const report::Outcome outcome = report::run(inputText, second, request);
  if (outcome.error) return errorJson(report::errorText(*outcome.error));
  // A diagram is always wrapped, since it got no default JSON format.
  if (request.command == report::Command::kDiagram) {
    report::writeRequestedDiagram(out, outcome.answers, request);
    return nlohmann::json{{"document", out.str()}}.dump();
  }
  report::writeAnswers(out, outcome.answers, request.format);
  if (request.format == report::Format::kJson) return out.str();
  return nlohmann::json{{"document", out.str()}}.dump();
}

}  // namespace

std::string analyze(const std::string& command, const std::string& inputText,
                    const std::string& options) {
  // A std::exception from parsing or from the report functions still reaches the page as an error
  // object.
  try {
    return run(command, inputText, options);
  } catch (const std::exception& e) {
    // Wrong option types, or memory running out on a huge schema.
    return errorJson(e.what());
  }
}

}  // namespace fdtools::web
