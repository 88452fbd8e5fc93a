// What one run of fdtools is asked: the command and its options, typed and
// checked in one place. Every front end (the command line, the web page,
// the Python package) turns what it was given into name/value pairs and
// builds the request here, so that an option means the same everywhere and
// a wrong one is refused with the same message.
#ifndef REPORT_REQUEST_H_
#define REPORT_REQUEST_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/Audit.h"
#include "design/Generator.h"
#include "design/NormalForm.h"
#include "notation/ExerciseFormat.h"
#include "report/Command.h"

namespace fdtools::report {

// How an input text is read: the strict format of fdcheck, the exercise
// notation of textbooks, or whichever the text looks like.
enum class Notation { kAuto, kStrict, kExercise };

// What the answers are written as: text, JSON, a worked solution, (for
// generate) a quiz in Moodle's XML or GIFT, or (for diagram) a picture.
enum class Format {
  kText,
  kJson,
  kLatex,
  kMarkdown,
  kMoodle,
  kGift,
  kSvg,
  kDot,
  kTikz,
  kMermaid
};

struct Request {
  Command command = Command::kReport;
  // For synthesize the method (nullopt: the 3NF synthesis); for
  // check-decomposition the form every table must be in too (nullopt:
  // none).
  std::optional<design::NormalFormName> form;
  Format format = Format::kText;
  Notation notation = Notation::kAuto;
  // For the exercise notation: letters or words, or decided by the input.
  notation::LetterMode letters = notation::LetterMode::kDecide;
  // For convert: the notation to write; kAuto means the other one.
  Notation convertTo = Notation::kAuto;
  // For closure: names separated by commas, as on a table line.
  std::string attributes;
  // At least 1.
  int maxKeys = design::kDefaultMaxKeys;
  // Per dependency only preserved or lost (and what is missing), per table
  // only its form and violations.
  bool brief = false;
  // The steps behind each answer and the reasons of violations; always
  // with a worked solution (LaTeX or Markdown).
  bool steps = false;
  // Rows of example data beside each negative answer.
  bool witness = false;
  // For check-data: empty cells equal no other cell; and CSV's separator,
  // 0 to decide from the data.
  bool nullDistinct = false;
  char separator = 0;
  // For grade: points by question or criterion name, in the order given;
  // and whether a cover may merge right sides (a canonical cover).
  std::vector<std::pair<std::string, double>> points;
  bool canonical = false;
  // For generate: what to make, and names as words of a domain.
  design::ExerciseProperties generate;
  bool words = false;
  // For diagram: the split tree or the chase rather than the dependency
  // diagram, and the table drawn (empty: the relation).
  bool tree = false;
  bool chase = false;
  // The relation's minimal cover rather than its dependencies as given.
  bool cover = false;
  std::string table;
  // A worked solution's title, as given; empty: made from the exercise.
  std::string title;
  // Not an option: the input's file name without its folders, as a front
  // end knows it (empty for standard input or pasted text), to title a
  // worked solution whose exercise names no relation.
  std::string source;

  // A LaTeX or Markdown worked solution.
  bool document() const {
    return format == Format::kLatex || format == Format::kMarkdown;
  }
};

// One option as a front end received it: the name the table below gives
// it and its value as text, "true" or "false" for a flag.
using OptionValue = std::pair<std::string, std::string>;

// The options of fdtools, each under one name: the command line's long
// option (--max-keys), the page's JSON key and the Python package's
// keyword (max_keys) are spelled from it.
struct OptionInfo {
  // kText takes any text as its value; kPositional too, but the command
  // line takes it as a word after the file rather than as --name VALUE.
  enum class Kind { kFlag, kInteger, kChoice, kText, kPositional };
  // A value of a choice. `flag`, when set, offers it on the command line
  // as a flag of its own (--bcnf for form BCNF), and the flags of one
  // option exclude each other.
  struct Choice {
    const char* value;
    const char* flag = nullptr;
    const char* help = nullptr;
  };
  const char* name;
  Kind kind;
  // The commands that take the option; empty: every command.
  std::vector<Command> commands;
  std::vector<Choice> choices;
  // For the command line's help.
  const char* help = nullptr;
  const char* typeName = nullptr;

  // A choice offered on the command line as a flag per value.
  bool offeredAsFlags() const {
    for (const Choice& choice : choices) {
      if (choice.flag != nullptr) return true;
    }
    return false;
  }
  // Given on the command line as --name VALUE.
  bool takesValue() const {
    return (kind == Kind::kInteger || kind == Kind::kChoice ||
            kind == Kind::kText) &&
           !offeredAsFlags();
  }
  // The values of a choice: "{auto,strict,exercise}".
  std::string choiceList() const;
};

const std::vector<OptionInfo>& options();

// Whether `command` takes `option`.
bool takesOption(const OptionInfo& option, Command command);

// How an option is spelled in a message: "--max-keys", or the flag of the
// value given ("--bcnf").
std::string optionSpelling(const OptionInfo& option, const std::string& value);

struct RequestOutcome {
  std::optional<Request> request;
  // Why there is none: a usage error, in words that name the options as
  // the command line spells them.
  std::string error;
};

// The request for `command` (a command's name) with `values`, in the order
// given; each option at most once. Every rule about options is checked
// here, and nowhere else.
RequestOutcome makeRequest(const std::string& command,
                           const std::vector<OptionValue>& values);

}  // namespace fdtools::report

#endif  // REPORT_REQUEST_H_
