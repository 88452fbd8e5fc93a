#include "cli/Program.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design/Audit.h"
#include "frame/FileTree.h"
#include "frame/TextInputFile.h"
#include "frame/TextOutputFile.h"
#include "report/Command.h"
#include "report/Diagram.h"
#include "report/Discover.h"
#include "report/Generate.h"
#include "report/Grade.h"
#include "report/GradeWriter.h"
#include "report/Pipeline.h"
#include "report/Request.h"
#include "report/Wording.h"
#include "report/Writers.h"

#ifndef FDTOOLS_VERSION
#define FDTOOLS_VERSION "unknown"
#endif

namespace fdtools::cli {
namespace {

using report::Command;
using report::CommandInfo;
using report::commandNamed;
using report::commands;

constexpr int kTrouble = 2;

struct Arguments {
  report::Request request;
  std::string file;
  // The second file of equivalent and check-cover.
  std::string file2;
  // synthesize -o.
  std::string output;
  // grade: the answer files and folders, and where the gradebook and
  // Gradescope's results go.
  std::vector<std::string> answers;
  std::string csv;
  std::string gradescope;
};

int fail(std::ostream& err, const std::string& message) {
  err << "fdtools: " << message << "\n";
  return kTrouble;
}

// Reads `name` ("-": `in`) with the checker's text-mode rules. False, with
// `error` set to the reason, when it cannot.
bool readInput(const std::string& name, std::istream& in, std::string& text,
               std::string& error) {
  if (name != "-") return readTextFile(name, text, error);
  TextInputFile file;
  if (&in == &std::cin) {
    file.attachStandardInput();
  } else {
    file.attach(in);
  }
  return readAll(file, text, error);
}

// What DATA may hold: tables of millions of rows, and a bound for an
// endless device that keeps the run within a gigabyte.
constexpr std::size_t kMaxDataBytes = std::size_t{1} << 29;

// Reads `name` ("-": `in`) byte for byte: a table of data is no text of
// the checker's rules, and a CR LF in a quoted field is part of it.
bool readData(const std::string& name, std::istream& in, std::string& text,
              std::string& error) {
  std::ifstream file;
  std::istream* stream = &in;
  if (name != "-") {
    std::error_code ignored;
    errno = 0;
    if (std::filesystem::is_directory(name, ignored)) {
      error = std::strerror(EISDIR);
      return false;
    }
    file.open(name, std::ios::binary);
    if (!file) {
      error = std::strerror(errno != 0 ? errno : ENOENT);
      return false;
    }
    stream = &file;
    // A file's own size, reserved at once, spares the copies of growing.
    const auto size = std::filesystem::file_size(name, ignored);
    if (!ignored && size <= kMaxDataBytes) text.reserve(size);
  }
  std::vector<char> buffer(std::size_t{1} << 16);
  while (stream->read(buffer.data(),
                      static_cast<std::streamsize>(buffer.size())) ||
         stream->gcount() > 0) {
    const auto read = static_cast<std::size_t>(stream->gcount());
    if (text.size() + read > kMaxDataBytes) {
      error = "larger than " + std::to_string(kMaxDataBytes >> 20) + " MiB";
      return false;
    }
    text.append(buffer.data(), read);
  }
  if (stream->bad()) {
    error = errno != 0 ? std::strerror(errno) : "read error";
    return false;
  }
  return true;
}

// `status`, unless what was written to `out` did not reach it.
int finish(std::ostream& out, std::ostream& err, int status) {
  if (!out.flush()) return fail(err, "cannot write the output");
  return status;
}

const char kHelpFooter[] =
    "FILE is a checker input file, or an exercise as textbooks write one\n"
    "(R(A,B,C) and AB -> C, see --notation); \"-\" reads standard input.\n"
    "Exit status: 0 when the command ran, whatever the answers, except that\n"
    "the checks (equivalent, check-cover, check-decomposition, check-data)\n"
    "exit 1 when the answer is no; 2 on trouble: a usage error, an\n"
    "unreadable file, a line that cannot be read, a closure attribute that\n"
    "is not in the schema, or a table too large to decide.";

// The first argument that is neither an option nor an option's value, or
// nullptr. Names a command, when the command line is right.
const char* firstWord(int argc, const char* const argv[]) {
  // The options that take the next argument as their value.
  const auto takesValue = [](const std::string& arg) {
    for (const report::OptionInfo& info : report::options()) {
      if ((info.takesValue() || info.offeredAsFlags()) &&
          arg == std::string("--") + info.name) {
        return true;
      }
    }
    return arg == "-o" || arg == "--output" || arg == "--csv" ||
           arg == "--gradescope";
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (takesValue(arg)) {
      ++i;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') continue;
    return argv[i];
  }
  return nullptr;
}

bool asksForHelpOrVersion(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") return true;
  }
  return false;
}

// An option of the request as the command line offers it: a flag, a
// flag that stands for one value of a choice, or an option with a value.
struct Offered {
  CLI::Option* option;
  const report::OptionInfo* info;
  // For a flag of a choice: the value it stands for.
  const char* value = nullptr;
};

// Adds the option (or, for a choice offered as flags, each flag) to `app`;
// every value goes to `values` under the option's name.
void addOption(CLI::App& app, const report::OptionInfo& info,
               std::map<std::string, std::string>& values,
               std::vector<Offered>& offered) {
  using Kind = report::OptionInfo::Kind;
  std::string& value = values[info.name];
  if (info.kind == Kind::kPositional) {
    offered.push_back(
        {app.add_option(info.typeName, value, info.help)->required(), &info});
    return;
  }
  if (info.kind == Kind::kFlag) {
    offered.push_back(
        {app.add_flag(std::string("--") + info.name)->description(info.help),
         &info});
    return;
  }
  if (info.offeredAsFlags()) {
    std::vector<CLI::Option*> flags;
    for (const report::OptionInfo::Choice& choice : info.choices) {
      // Some values are given only as --name VALUE.
      if (choice.flag == nullptr) continue;
      flags.push_back(app.add_flag(std::string("--") + choice.flag)
                          ->description(choice.help));
      offered.push_back({flags.back(), &info, choice.value});
    }
    // Shown in the help; the request refuses two values all the same.
    for (CLI::Option* flag : flags) {
      for (CLI::Option* other : flags) {
        if (other != flag) flag->excludes(other);
      }
    }
    // The same choice by value: --form BCNF as --bcnf.
    offered.push_back(
        {app.add_option(std::string("--") + info.name, value,
                        info.help != nullptr ? info.help : "")
             ->type_name(std::string(info.typeName != nullptr ? info.typeName
                                                              : "CHOICE") +
                         ":" + info.choiceList()),
         &info});
    return;
  }
  std::string typeName = info.typeName;
  if (info.kind == Kind::kChoice) typeName += ":" + info.choiceList();
  offered.push_back(
      {app.add_option(std::string("--") + info.name, value, info.help)
           ->type_name(typeName),
       &info});
}

// Offers `info` on the subcommand of `command`. Another command's option
// is there too, out of the help, so that the request refuses it in the
// same words as the page and the Python package do. The closure's names
// are not: they are a positional argument, and an extra word stays an
// unexpected one.
void offer(CLI::App& app, const report::OptionInfo& info, Command command,
           std::map<std::string, std::string>& values,
           std::vector<Offered>& offered) {
  const bool taken = report::takesOption(info, command);
  if (!taken && info.kind == report::OptionInfo::Kind::kPositional) return;
  // Another option of the same name is this command's own.
  for (const report::OptionInfo& other : report::options()) {
    if (&other == &info || std::string(other.name) != info.name) continue;
    if (!taken && report::takesOption(other, command)) return;
    // Of two that are neither's, the first stands for both.
    if (!taken && &other < &info) return;
  }
  const std::size_t first = offered.size();
  addOption(app, info, values, offered);
  if (taken) return;
  for (std::size_t i = first; i < offered.size(); ++i) {
    offered[i].option->group("");
  }
}

// Fills `arguments`; returns -1 to go on, else the exit status.
int parseArguments(int argc, const char* const argv[], Arguments& arguments,
                   std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Design audit of a relation schema, its decomposition into "
      "tables and its functional dependencies.",
      "fdtools"};
  app.set_version_flag("--version", std::string("fdtools ") + FDTOOLS_VERSION);
  std::map<std::string, std::string> values;
  std::vector<Offered> offered;
  for (const report::OptionInfo& info : report::options()) {
    if (info.commands.empty()) addOption(app, info, values, offered);
  }
  app.require_subcommand(1);
  app.fallthrough();
  app.footer(kHelpFooter);
  app.get_formatter()->label("SUBCOMMAND", "COMMAND FILE [ATTRIBUTES]");
  for (const CommandInfo& info : commands()) {
    CLI::App* sub = app.add_subcommand(info.name, info.summary);
    sub->group("Commands");
    if (!info.noInput) {
      sub->add_option("FILE", arguments.file,
                      "Input file, - for standard input")
          ->required();
    }
    if (info.many) {
      sub->add_option(info.secondFile, arguments.answers,
                      "Answer sheets, or folders of them; - for standard "
                      "input")
          ->required();
    } else if (info.secondFile != nullptr) {
      sub->add_option(info.secondFile, arguments.file2,
                      "Second input file, - for standard input")
          ->required();
    }
    for (const report::OptionInfo& option : report::options()) {
      if (!option.commands.empty()) {
        offer(*sub, option, info.command, values, offered);
      }
    }
    if (info.command == Command::kGrade) {
      sub->add_option("--csv", arguments.csv,
                      "Also write a gradebook to CSVFILE: a row per answer, "
                      "a column per question")
          ->type_name("CSVFILE");
      sub->add_option("--gradescope", arguments.gradescope,
                      "Also write Gradescope's results.json for the one "
                      "answer into DIR")
          ->type_name("DIR");
    }
    if (info.command == Command::kSynthesize) {
      sub->add_option("-o,--output", arguments.output,
                      "Write the decomposition to OUT instead of standard "
                      "output")
          ->type_name("OUT");
    }
    if (info.command == Command::kDiscover) {
      sub->add_option("-o,--output", arguments.output,
                      "Write the input file to OUT instead of standard "
                      "output")
          ->type_name("OUT");
    }
    if (info.command == Command::kNormalize) {
      sub->add_option("-o,--output", arguments.output,
                      "The folder to write the tables (NAME.csv) and the "
                      "schema (schema.txt) into; made if missing")
          ->type_name("DIR")
          ->required();
    }
  }
  // CLI11 would call both of these "A subcommand is required".
  if (!asksForHelpOrVersion(argc, argv)) {
    const char* word = firstWord(argc, argv);
    if (word == nullptr)
      return fail(err, "no command given (see fdtools --help)");
    if (!commandNamed(word)) {
      return fail(err, std::string("unknown command: ") + word +
                           " (see fdtools --help)");
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return finish(out, err, 0);
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return finish(out, err, 0);
  } catch (const CLI::CallForVersion&) {
    out << "fdtools " << FDTOOLS_VERSION << "\n";
    return finish(out, err, 0);
  } catch (const CLI::ParseError& error) {
    std::string message = error.what();
    std::replace(message.begin(), message.end(), '\n', ' ');
    return fail(err, message + " (see fdtools --help)");
  }
  std::string command;
  for (CLI::App* sub : app.get_subcommands()) command = sub->get_name();
  std::vector<report::OptionValue> given;
  for (const Offered& each : offered) {
    if (each.option->count() == 0) continue;
    const std::string value =
        each.value != nullptr ? each.value
        : each.info->kind == report::OptionInfo::Kind::kFlag
            ? "true"
            : values[each.info->name];
    given.emplace_back(each.info->name, value);
  }
  report::RequestOutcome made = report::makeRequest(command, given);
  if (!made.request) {
    return fail(err, made.error + " (see fdtools --help)");
  }
  arguments.request = *made.request;
  if (arguments.file != "-") {
    arguments.request.source =
        std::filesystem::path(arguments.file).filename().string();
  }
  return -1;
}

}  // namespace

namespace {

// Reads `name`; false after the message on `err`.
bool load(const std::string& name, std::istream& in, std::ostream& err,
          std::string& text) {
  std::string reason;
  if (readInput(name, in, text, reason)) return true;
  fail(err, "cannot read " + name + ": " + reason);
  return false;
}

bool writeFile(const std::string& name, const std::string& text,
               std::string& reason) {
  errno = 0;
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  if (file) file << text;
  if (file && file.flush()) return true;
  reason = errno != 0 ? std::strerror(errno) : "write error";
  return false;
}

// The answer files that `names` stand for: a file as it is, a folder as
// every file under it that is not hidden, in path order. False after a
// message on `err`.
bool answerFiles(const std::vector<std::string>& names, std::ostream& err,
                 std::vector<std::string>& files) {
  for (const std::string& name : names) {
    if (!isFolder(name)) {
      files.push_back(name);
      continue;
    }
    const std::size_t before = files.size();
    std::string error;
    if (!filesUnder(name, files, error)) {
      fail(err, "cannot read the folder " + name + ": " + error);
      return false;
    }
    if (files.size() == before) {
      fail(err, name + " holds no answer files");
      return false;
    }
  }
  return true;
}

// grade: every answer graded, the grades on `out`, and the gradebook and
// Gradescope's results where asked. 2 when an answer could not be read.
int runGrade(const Arguments& arguments, std::istream& in, std::ostream& out,
             std::ostream& err) {
  std::vector<std::string> files;
  if (!answerFiles(arguments.answers, err, files)) return kTrouble;
  if (std::count(files.begin(), files.end(), "-") +
          (arguments.file == "-" ? 1 : 0) >
      1) {
    return fail(err,
                "only one file can be standard input (see fdtools --help)");
  }
  if (!arguments.gradescope.empty() && files.size() != 1) {
    return fail(err, "--gradescope writes the results of one answer; " +
                         std::to_string(files.size()) + " were given");
  }
  std::string exercise;
  if (!load(arguments.file, in, err, exercise)) return kTrouble;
  std::vector<report::AnswerInput> answers;
  for (const std::string& file : files) {
    report::AnswerInput& answer = answers.emplace_back();
    answer.name = file;
    std::string text;
    if (readInput(file, in, text, answer.readError))
      answer.text = std::move(text);
  }
  const report::GradeOutcome outcome =
      report::grade(exercise, answers, arguments.request);
  if (outcome.error) {
    return fail(err, report::errorText(*outcome.error, {arguments.file}));
  }
  const report::Grades& grades = outcome.grades;
  for (const report::GradedAnswer& answer : grades.answers) {
    if (answer.error && !answer.error->empty() &&
        answer.error->starts_with("cannot read ")) {
      err << "fdtools: " << *answer.error << "\n";
    }
  }
  if (!arguments.csv.empty()) {
    std::ostringstream csv;
    report::writeGradebookCsv(csv, grades);
    std::string reason;
    if (!writeFile(arguments.csv, csv.str(), reason)) {
      return fail(err, "cannot write " + arguments.csv + ": " + reason);
    }
  }
  if (!arguments.gradescope.empty()) {
    std::ostringstream results;
    report::writeGradescopeResults(results, grades.answers.front());
    const std::string path =
        (std::filesystem::path(arguments.gradescope) / "results.json").string();
    std::string reason;
    if (!writeFile(path, results.str(), reason)) {
      return fail(err, "cannot write " + path + ": " + reason);
    }
  }
  if (arguments.request.format == report::Format::kJson) {
    report::writeGradesJson(out, grades);
  } else {
    report::writeGradesText(out, grades);
  }
  return finish(out, err, grades.unreadable ? kTrouble : 0);
}

// discover and normalize: the data read as data, the answers written, the
// tables and schema into their folder. 1 when the search stopped short or
// the tables do not join back to the data.
int runDiscover(const Arguments& arguments, std::istream& in, std::ostream& out,
                std::ostream& err) {
  const report::Request& request = arguments.request;
  if (request.command == Command::kDiscover && !arguments.output.empty() &&
      arguments.file != "-" &&
      denoteSameFile(arguments.file, arguments.output)) {
    return fail(err,
                "cannot write " + arguments.output + ": it is the data file");
  }
  std::string text;
  std::string reason;
  if (!readData(arguments.file, in, text, reason)) {
    return fail(err, "cannot read " + arguments.file + ": " + reason);
  }
  if (request.command == Command::kDiscover) {
    const report::DiscoverOutcome outcome = report::discoverData(text, request);
    if (outcome.error) {
      return fail(err, report::errorText(*outcome.error, {arguments.file}));
    }
    if (!arguments.output.empty() &&
        !writeFile(arguments.output, outcome.answer.file, reason)) {
      return fail(err, "cannot write " + arguments.output + ": " + reason);
    }
    if (arguments.output.empty() || request.format == report::Format::kJson) {
      report::writeDiscovered(out, outcome.answer, request.format);
    }
    if (const auto stopped = report::discoverStopText(outcome.answer)) {
      err << "fdtools: warning: " << *stopped << "\n";
      return finish(out, err, 1);
    }
    return finish(out, err, 0);
  }
  const report::NormalizeOutcome outcome = report::normalizeData(text, request);
  if (outcome.error) {
    return fail(err, report::errorText(*outcome.error, {arguments.file}));
  }
  const report::NormalizeAnswer& answer = outcome.answer;
  const std::filesystem::path folder(arguments.output);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!isFolder(arguments.output)) {
    return fail(err, "cannot write into " + arguments.output + ": " +
                         (error ? error.message() : "not a folder"));
  }
  std::vector<std::pair<std::string, const std::string*>> files = {
      {report::kNormalizedSchemaFile, &answer.schemaFile}};
  for (const report::NormalizedTable& table : answer.tables) {
    files.emplace_back(report::tableFileName(table), &table.csv);
  }
  for (const auto& [name, contents] : files) {
    const std::string path = (folder / name).string();
    if (arguments.file != "-" && denoteSameFile(arguments.file, path)) {
      return fail(err, "cannot write " + path + ": it is the data file");
    }
    if (!writeFile(path, *contents, reason)) {
      return fail(err, "cannot write " + path + ": " + reason);
    }
  }
  report::writeNormalized(out, answer, request.format);
  if (const auto stopped = report::discoverStopText(answer.discovered)) {
    err << "fdtools: warning: " << *stopped << "\n";
  }
  const bool whole = answer.discovered.complete() && answer.join.equal;
  return finish(out, err, whole ? 0 : 1);
}

}  // namespace

int runProgram(int argc, const char* const argv[], std::istream& in,
               std::ostream& out, std::ostream& err) {
  Arguments arguments;
  if (const int status = parseArguments(argc, argv, arguments, out, err);
      status >= 0) {
    return status;
  }
  if (arguments.request.command == Command::kGrade) {
    return runGrade(arguments, in, out, err);
  }
  if (arguments.request.command == Command::kDiscover ||
      arguments.request.command == Command::kNormalize) {
    return runDiscover(arguments, in, out, err);
  }
  if (arguments.request.command == Command::kGenerate) {
    const report::GenerateOutcome made =
        report::generateExercises(arguments.request);
    if (made.error) return fail(err, made.error->message);
    report::writeGenerated(out, made.answer, arguments.request.format);
    // What was made is written all the same; fewer than asked is a no.
    if (const auto stopped = report::generateStopText(made.answer)) {
      err << "fdtools: warning: " << *stopped << "\n";
      return finish(out, err, 1);
    }
    return finish(out, err, 0);
  }
  if (arguments.file == "-" && arguments.file2 == "-") {
    return fail(err,
                "only one file can be standard input (see fdtools --help)");
  }
  const std::vector<std::string> inputNames = {arguments.file, arguments.file2};
  for (const std::string& name : inputNames) {
    if (!arguments.output.empty() && !name.empty() && name != "-" &&
        denoteSameFile(name, arguments.output)) {
      return fail(
          err, "cannot write " + arguments.output + ": it is the input file");
    }
  }
  std::string text;
  if (!load(arguments.file, in, err, text)) return kTrouble;
  std::optional<std::string> second;
  if (!arguments.file2.empty()) {
    second.emplace();
    if (arguments.request.command == Command::kCheckData) {
      std::string reason;
      if (!readData(arguments.file2, in, *second, reason)) {
        return fail(err, "cannot read " + arguments.file2 + ": " + reason);
      }
    } else if (!load(arguments.file2, in, err, *second)) {
      return kTrouble;
    }
  }
  const report::Request& request = arguments.request;
  const report::Outcome outcome = report::run(text, second, request);
  if (outcome.error)
    return fail(err, report::errorText(*outcome.error, inputNames));
  const report::Answers& answers = outcome.answers;
  if (request.command == Command::kDiagram) {
    report::writeRequestedDiagram(out, answers, request);
    return finish(out, err, 0);
  }
  if (answers.synthesis) {
    const std::string& file = answers.synthesis->file;
    std::string reason;
    if (!arguments.output.empty() &&
        !writeFile(arguments.output, file, reason)) {
      return fail(err, "cannot write " + arguments.output + ": " + reason);
    }
    // Without -o the decomposition itself is the answer, ready to redirect;
    // a likely misreading of the input is told on standard error.
    if (arguments.output.empty() && request.format != report::Format::kJson &&
        !request.steps) {
      const auto asIs = [](const std::string& name) { return name; };
      for (const std::string& warning :
           report::readingWarningTexts(answers, asIs)) {
        err << "fdtools: warning: " << warning << "\n";
      }
      // Of the answers' warnings only this one is about the decomposition.
      for (const report::PartsWarning& warning : answers.partWarnings) {
        if (warning.kind != report::PartsWarning::Kind::kFunctionalOnly) {
          continue;
        }
        err << "fdtools: warning: " << report::partsWarningText(warning)
            << "\n";
      }
      // The file cannot say what the tables lose: a BCNF split may.
      for (const std::string& lost : report::lostInSynthesisTexts(answers)) {
        err << "fdtools: " << lost << "\n";
      }
      out << file;
      return finish(out, err, 0);
    }
  }
  // Converted, the schema itself is the answer, as with synthesize.
  if (answers.convert && request.format != report::Format::kJson) {
    out << answers.convert->text;
    return finish(out, err, 0);
  }
  report::writeAnswers(out, answers, request.format);
  return finish(out, err, answers.exitStatus());
}

}  // namespace fdtools::cli
