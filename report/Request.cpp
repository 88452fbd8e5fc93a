/*
 * Turns a command name and its option values into a Request, or into one error message. Each
 * name/value pair is first matched against the option table of options() for that command, refused
 * if unknown, not taken, repeated or of the wrong kind, and kept in a Given. The kept values are
 * then translated into Request fields and checked against each other, the first conflict refusing
 * the whole request. The order of those later checks matters: the format decides document(), which
 * the brief, steps and title checks read before steps is forced on; form is set before generate's
 * properties copy it.
 */
#include "report/Request.h"

#include <charconv>

#include "report/Grade.h"
#include "report/Pipeline.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

using Kind = OptionInfo::Kind;

// The option `name` names for `command`: two options may share a name when
// no command takes both (closure's ATTRIBUTES, generate's --attributes N).
const OptionInfo* optionNamed(const std::string& name, Command command) {
  // Prefers the option this command takes; otherwise the first of that name is still returned, so
  // the caller can say the command takes no such option instead of calling it unknown. For
  // generate, "attributes" first meets closure's positional entry (not taken, kept in `found`),
  // then generate's integer entry, which is returned.
  const OptionInfo* found = nullptr;
  for (const OptionInfo& option : options()) {
    if (name != option.name) continue;
    if (takesOption(option, command)) return &option;
    if (found == nullptr) found = &option;
  }
  return found;
}

// The commands that have steps, in words.
std::string commandsWithSteps() {
  // Walks commands() in its own order and keeps those hasSteps accepts; the list only feeds the
  // refusal of --steps or a document for a command without steps.
  std::vector<std::string> names;
  for (const CommandInfo& info : commands()) {
    if (hasSteps(info.command)) names.emplace_back(info.name);
  }
  return listedInWords(names);
}

// Gives nullopt for any other name; makeRequest dereferences the result only after valueProblem
// has matched the value to the option's choices.
std::optional<Notation> notationNamed(const std::string& name) {
  if (name == "auto") return Notation::kAuto;
  if (name == "strict") return Notation::kStrict;
  if (name == "exercise") return Notation::kExercise;
  return std::nullopt;
}

// The values that have passed their option's own checks, by name.
struct Given {
  // Pairs in the order given; a name occurs at most once, since makeRequest refuses a second value
  // for an option already here.
  std::vector<OptionValue> values;

  // Linear search; null when the option was not given.
  const std::string* find(const char* name) const {
    for (const auto& [key, value] : values) {
      if (key == name) return &value;
    }
    return nullptr;
  }
  // Only the text "true" counts; an absent flag and "false" are both false.
  bool flag(const char* name) const {
    const std::string* value = find(name);
    return value != nullptr && *value == "true";
  }
};

// "" when `value` suits `option`, else why not.
std::string valueProblem(const OptionInfo& option, const std::string& value) {
  // An integer must be a nonempty string that from_chars reads whole and that fits an int: "12x"
  // stops at 'x' and "" is empty, so both are refused. A leading minus passes here, so "-3" is
  // accepted and the ranges (seed 0 or more, max-keys at least 1) are checked later. Text and
  // positional values take anything.
  const std::string spelled = optionSpelling(option, value);
  switch (option.kind) {
    case Kind::kFlag:
      if (value == "true" || value == "false") return "";
      return spelled + ": " + value + " is not true or false";
    case Kind::kInteger: {
      int number = 0;
      const char* end = value.data() + value.size();
      const auto [stop, error] = std::from_chars(value.data(), end, number);
      if (!value.empty() && error == std::errc() && stop == end) return "";
      // The words of the command line's own parser, which said it first.
      return "Could not convert: " + spelled + " = " + value;
    }
    case Kind::kChoice:
      for (const OptionInfo::Choice& choice : option.choices) {
        if (value == choice.value) return "";
      }
      return spelled + ": " + value + " not in " + option.choiceList();
    case Kind::kText:
    case Kind::kPositional:
      return "";
  }
  // Reached only for a kind value that no case above names.
  return "";
}

// Generate's asked from its options; why not, when they conflict.
std::optional<std::string> generateProperties(const Given& given, Request& request) {
  // Writes into request.generate and copies request.form, so makeRequest calls it after the form
  // is set. The std::stoi calls cannot fail on bad text, since each integer passed valueProblem.
  // Absent options leave attributes at its earlier value, dependencies and tables at 0, count at
  // 1, keys and lost empty.
  design::ExerciseProperties& asked = request.generate;
  const auto number = [&](const char* name) -> std::optional<int> {
    const std::string* value = given.find(name);
    if (value == nullptr) return std::nullopt;
    return std::stoi(*value);
  };
  asked.attributes = number("attributes").value_or(asked.attributes);
  asked.dependencies = number("dependencies").value_or(0);
  asked.keys = number("keys");
  asked.form = request.form;
  asked.tables = number("tables").value_or(0);
  asked.lost = number("lost");
  asked.multivalued = given.flag("mvd");
  // Checked before either flag is applied; with neither given, lossless keeps its earlier value.
  if (given.flag("lossless") && given.flag("lossy")) {
    return "--lossless and --lossy: give one";
  }
  if (given.flag("lossless")) asked.lossless = true;
  if (given.flag("lossy")) asked.lossless = false;
  // A negative seed is refused before the cast, which would otherwise wrap it to a huge unsigned
  // number.
  if (const auto seed = number("seed")) {
    if (*seed < 0) return "--seed: must be 0 or more";
    asked.seed = static_cast<std::uint64_t>(*seed);
  }
  asked.count = number("count").value_or(1);
  request.words = given.flag("words");
  return std::nullopt;
}

}  // namespace

// The table is built on the first call and lives for the program, so the references optionNamed
// returns stay valid. An empty command list means every command takes the option; a choice's
// second string is a flag that also gives it (--3nf). The two "attributes" entries rely on
// optionNamed picking by command.
const std::vector<OptionInfo>& options() {
  static const std::vector<OptionInfo> all = {
      {"json", Kind::kFlag, {}, {}, "Print one JSON object"},
      {"format",
       Kind::kChoice,
       {},
       {{"text"},
        {"json"},
        {"latex"},
        {"markdown"},
        {"moodle"},
        {"gift"},
        {"svg"},
        {"dot"},
        {"tikz"},
        {"mermaid"}},
       "text (default), json (as --json), or a worked solution with its "
       "steps as a latex or markdown document; for generate also a moodle "
       "(XML) or gift quiz; for diagram svg (default), dot, tikz or mermaid",
       "FORMAT"},
      {"brief",
       Kind::kFlag,
       {},
       {},
       "Per dependency only preserved or lost and what is missing, per table "
       "only its form and violations"},
      {"steps",
       Kind::kFlag,
       {},
       {},
       "Show the steps behind each answer: closures, cover moves, key "
       "proofs, the reasons of violations, chase moves, synthesis"},
      {"witness",
       Kind::kFlag,
       {Command::kReport, Command::kClosure, Command::kNormalForms,
        Command::kLossless, Command::kPreserve, Command::kEquivalent,
        Command::kCheckCover, Command::kCheckDecomposition},
       {},
       "Show each negative answer with rows of example data: a lossy join, "
       "a lost or unimplied dependency, a normal-form violation"},
      {"null-distinct",
       Kind::kFlag,
       {Command::kCheckData, Command::kDiscover, Command::kNormalize},
       {},
       "Empty cells equal no other cell, not even another empty one (by "
       "default empty cells equal each other)"},
      {"separator",
       Kind::kChoice,
       {Command::kCheckData, Command::kDiscover, Command::kNormalize},
       {{"auto"}, {"comma"}, {"semicolon"}, {"tab"}},
       "What separates CSV's fields: auto (default: the one that splits the "
       "first rows alike into the most fields), comma, semicolon or tab",
       "SEPARATOR"},
      {"max-keys",
       Kind::kInteger,
       {},
       {},
       "Stop listing keys after N, at least 1 (default 10000)",
       "N"},
      {"notation",
       Kind::kChoice,
       {},
       {{"auto"}, {"strict"}, {"exercise"}},
       "How to read FILE: auto (default), strict (the format of fdcheck) or "
       "exercise (R(A,B,C), AB -> C)",
       "NOTATION"},
      {"names",
       Kind::kChoice,
       {},
       {{"letters", "letters",
         "In the exercise notation, one letter per attribute (ABC is A, B, "
         "C)"},
        {"words", "words",
         "In the exercise notation, names are words (ABC is one)"}},
       "Also written --names letters or --names words",
       "NAMES"},
      {"form",
       Kind::kChoice,
       {Command::kSynthesize, Command::kCheckDecomposition, Command::kGrade,
        Command::kGenerate, Command::kDiagram, Command::kNormalize},
       {{"1NF"},
        {"2NF"},
        {"3NF", "3nf",
         "synthesize: the 3NF synthesis (the default); check-decomposition: "
         "every table in 3NF too; grade: the form a decomposition must "
         "reach (the default)"},
        {"BCNF", "bcnf",
         "synthesize: split into BCNF instead of the 3NF synthesis; "
         "check-decomposition and grade: every table in BCNF"},
        {"4NF", "4nf",
         "synthesize: split into 4NF on the FDs and MVDs (->>) instead; "
         "check-decomposition and grade: every table in 4NF (FDs and MVDs)"}},
       "Also written --form 3NF, BCNF or 4NF; generate: the schema's highest "
       "form is exactly FORM, 1NF and 2NF too",
       "FORM"},
      {"points",
       Kind::kText,
       {Command::kGrade},
       {},
       "Points per question or criterion, as keys=2,cover=4,lossless=1 (a "
       "question's points are shared by its criteria; default 1 per "
       "criterion)",
       "POINTS"},
      {"canonical",
       Kind::kFlag,
       {Command::kGrade},
       {},
       "Accept a canonical cover: right sides may hold several attributes"},
      {"to",
       Kind::kChoice,
       {Command::kConvert},
       {{"strict"}, {"exercise"}},
       "The notation to write (default: the other one)",
       "NOTATION"},
      {"title",
       Kind::kText,
       {},
       {},
       "The title of a worked solution (default: the relation's name, else "
       "the file's)",
       "TEXT"},
      {"attributes",
       Kind::kPositional,
       {Command::kClosure},
       {},
       "Names as the input writes them: separated by commas as on a table "
       "line, or as a side of a dependency in the exercise notation",
       "ATTRIBUTES"},
      {"kind",
       Kind::kChoice,
       {Command::kDiagram},
       {{"dependencies"}, {"tree"}, {"chase"}},
       "dependencies (default): the dependency diagram; tree: the split tree "
       "of the BCNF (or with --4nf the 4NF) decomposition; chase: the "
       "tableau of the lossless-join test after each step",
       "KIND"},
      {"cover",
       Kind::kFlag,
       {Command::kDiagram},
       {},
       "Draw the relation's minimal cover rather than its dependencies as "
       "given"},
      {"table",
       Kind::kText,
       {Command::kDiagram},
       {},
       "The table whose dependency diagram to draw (default: the relation)",
       "TABLE"},
      {"attributes",
       Kind::kInteger,
       {Command::kGenerate},
       {},
       "Attributes of each exercise, 2 to 26 (default 6)",
       "N"},
      {"words",
       Kind::kFlag,
       {Command::kGenerate},
       {},
       "Names from the words of a domain (students, courses, orders, ...), "
       "not letters"},
      {"dependencies",
       Kind::kInteger,
       {Command::kGenerate},
       {},
       "Functional dependencies of each exercise (default: as many as "
       "attributes)",
       "M"},
      {"keys",
       Kind::kInteger,
       {Command::kGenerate},
       {},
       "Exactly K candidate keys",
       "K"},
      {"tables",
       Kind::kInteger,
       {Command::kGenerate},
       {},
       "A decomposition into T tables",
       "T"},
      {"lossless",
       Kind::kFlag,
       {Command::kGenerate},
       {},
       "The decomposition is lossless"},
      {"lossy",
       Kind::kFlag,
       {Command::kGenerate},
       {},
       "The decomposition is lossy"},
      {"lost",
       Kind::kInteger,
       {Command::kGenerate},
       {},
       "The decomposition loses exactly L dependencies",
       "L"},
      {"mvd",
       Kind::kFlag,
       {Command::kGenerate},
       {},
       "Multivalued dependencies (->>) too"},
      {"seed",
       Kind::kInteger,
       {Command::kGenerate},
       {},
       "The same seed makes the same exercises (default 1)",
       "S"},
      {"count",
       Kind::kInteger,
       {Command::kGenerate},
       {},
       "C exercises, no two alike even after renaming attributes (default "
       "1)",
       "C"},
  };
  return all;
}

// Comma-separated values in braces, for example {auto,strict,exercise}; the size check skips the
// comma before the first value, and no choices give "{}".
std::string OptionInfo::choiceList() const {
  std::string text = "{";
  for (const Choice& choice : choices) {
    if (text.size() > 1) text += ',';
    text += choice.value;
  }
  return text + "}";
}

// An option with no commands listed is taken by every command.
bool takesOption(const OptionInfo& option, Command command) {
  if (option.commands.empty()) return true;
  for (const Command c : option.commands) {
    if (c == command) return true;
  }
  return false;
}

// How a value is named in messages: a choice given by its own flag is spelled as that flag (form
// "BCNF" as --bcnf, names "letters" as --letters), a positional by its type name, and anything
// else as --name.
std::string optionSpelling(const OptionInfo& option, const std::string& value) {
  for (const OptionInfo::Choice& choice : option.choices) {
    if (choice.flag != nullptr && value == choice.value) {
      return std::string("--") + choice.flag;
    }
  }
  // The closure's names are a positional argument on the command line.
  if (option.kind == Kind::kPositional) return option.typeName;
  return std::string("--") + option.name;
}

RequestOutcome makeRequest(const std::string& commandName,
                           const std::vector<OptionValue>& values) {
  // Each refusal returns a copy of the outcome with only the error set; the request stays empty.
  RequestOutcome outcome;
  const auto refuse = [&outcome](std::string message) {
    outcome.error = std::move(message);
    return outcome;
  };
  const std::optional<Command> command = commandNamed(commandName);
  if (!command) return refuse("unknown command: " + commandName);
  Given given;
  // The checks run in this order for each pair: known name, taken by the command, not given
  // before, value of the right kind; the first failure ends the whole request.
  for (const auto& [name, value] : values) {
    const OptionInfo* option = optionNamed(name, *command);
    if (option == nullptr) return refuse("unknown option: " + name);
    const std::string spelled = optionSpelling(*option, value);
    if (!takesOption(*option, *command)) {
      return refuse(spelled + ": " + commandName + " takes no such option");
    }
    // Two different flags of one choice, such as --3nf then --bcnf, give "--3nf excludes --bcnf";
    // the same value twice, or an option not offered as flags, gives "given twice".
    if (const std::string* earlier = given.find(option->name)) {
      // A choice given by two of its flags: the flags exclude each other.
      if (*earlier != value && option->offeredAsFlags()) {
        return refuse(optionSpelling(*option, *earlier) + " excludes " +
                      spelled);
      }
      return refuse(spelled + ": given twice");
    }
    if (std::string problem = valueProblem(*option, value); !problem.empty()) {
      return refuse(std::move(problem));
    }
    given.values.emplace_back(name, value);
  }

  Request request;
  request.command = *command;
  request.brief = given.flag("brief");
  request.steps = given.flag("steps");
  request.witness = given.flag("witness");
  request.nullDistinct = given.flag("null-distinct");
  // "auto" maps to 0; without the option the separator keeps its default.
  if (const std::string* separator = given.find("separator")) {
    request.separator = *separator == "comma"       ? ','
                        : *separator == "semicolon" ? ';'
                        : *separator == "tab"       ? '\t'
                                                    : 0;
  }
  // --json alongside --format json is allowed, with any other format refused. Picture formats
  // belong to diagram alone and diagram draws only pictures: diagram with --format text and report
  // with --format svg are both refused. Quiz formats belong to generate.
  if (const std::string* format = given.find("format")) {
    if (given.flag("json") && *format != "json") {
      return refuse("--json and --format " + *format + ": give one format");
    }
    request.format = *format == "json"       ? Format::kJson
                     : *format == "latex"    ? Format::kLatex
                     : *format == "markdown" ? Format::kMarkdown
                     : *format == "moodle"   ? Format::kMoodle
                     : *format == "gift"     ? Format::kGift
                     : *format == "svg"      ? Format::kSvg
                     : *format == "dot"      ? Format::kDot
                     : *format == "tikz"     ? Format::kTikz
                     : *format == "mermaid"  ? Format::kMermaid
                                             : Format::kText;
    const bool picture =
        request.format == Format::kSvg || request.format == Format::kDot ||
        request.format == Format::kTikz || request.format == Format::kMermaid;
    if (picture != (*command == Command::kDiagram)) {
      return refuse("--format " + *format +
                    (picture ? ": only diagram draws a picture"
                             : ": diagram draws svg, dot, tikz or mermaid"));
    }
    if ((request.format == Format::kMoodle ||
         request.format == Format::kGift) &&
        *command != Command::kGenerate) {
      return refuse("--format " + *format + ": only generate writes a quiz");
    }
  } else if (given.flag("json")) {
    if (*command == Command::kDiagram) {
      return refuse("--json: diagram draws svg, dot, tikz or mermaid");
    }
    request.format = Format::kJson;
  } else if (*command == Command::kDiagram) {
    request.format = Format::kSvg;
  }
  // "dependencies" leaves both tree and chase false.
  if (const std::string* kind = given.find("kind")) {
    request.tree = *kind == "tree";
    request.chase = *kind == "chase";
  }
  request.cover = given.flag("cover");
  if (const std::string* table = given.find("table")) request.table = *table;
  // Checked while steps holds only the --steps flag, before a document turns steps on, so a
  // document with --brief gets its own message below.
  if (request.brief && request.steps) {
    return refuse("--brief and --steps: the short form has no steps");
  }
  if (request.document() && request.brief) {
    return refuse("--brief: a " + *given.find("format") +
                  " document is a worked solution, with every step");
  }
  // Safe to convert, since the value passed the integer check; only the lower bound is enforced
  // here.
  if (const std::string* maxKeys = given.find("max-keys")) {
    request.maxKeys = std::stoi(*maxKeys);
    if (request.maxKeys < 1) return refuse("--max-keys: must be at least 1");
  }
  // Generate's documents are the worked solutions of what it made.
  if ((request.steps ||
       (request.document() && request.command != Command::kGenerate)) &&
      !hasSteps(request.command)) {
    // Names whichever asked for steps, --steps first; generate's documents pass the check above
    // even though they hold steps.
    const std::string asked = request.steps
                                  ? std::string("--steps")
                                  : "--format " + *given.find("format");
    return refuse(asked + ": " + commandName + " has no steps to show; " +
                  commandsWithSteps() + " have");
  }
  if (const std::string* title = given.find("title")) {
    // Generate titles its sheets and quizzes, and names the category.
    if (!request.document() && request.command != Command::kGenerate) {
      return refuse(
          "--title: only a worked solution (--format latex or markdown) has "
          "a title");
    }
    request.title = *title;
  }
  // Forced only after the brief, steps and title checks, so a document never trips the "--brief
  // and --steps" refusal.
  if (request.document()) request.steps = true;
  if (const std::string* notation = given.find("notation")) {
    request.notation = *notationNamed(*notation);
  }
  if (const std::string* to = given.find("to")) {
    request.convertTo = *notationNamed(*to);
  }
  if (const std::string* names = given.find("names")) {
    request.letters = *names == "letters" ? notation::LetterMode::kLetters
                                          : notation::LetterMode::kWords;
  }
  if (const std::string* form = given.find("form")) {
    // The choices are exactly these five, so the last branch is 4NF. Every command but generate
    // then refuses 1NF and 2NF.
    request.form = *form == "1NF"    ? design::NormalFormName::k1nf
                   : *form == "2NF"  ? design::NormalFormName::k2nf
                   : *form == "3NF"  ? design::NormalFormName::k3nf
                   : *form == "BCNF" ? design::NormalFormName::kBcnf
                                     : design::NormalFormName::k4nf;
    if (*request.form < design::NormalFormName::k3nf &&
        request.command != Command::kGenerate) {
      return refuse("--form " + *form + ": " + commandName +
                    " takes 3NF, BCNF or 4NF");
    }
    // Only FDs are discovered: a 4NF split of them is the BCNF one.
    if (*request.form == design::NormalFormName::k4nf &&
        request.command == Command::kNormalize) {
      return refuse("--form 4NF: normalize discovers functional dependencies "
                    "only; use --bcnf");
    }
  }
  // Runs after the form is set, since generateProperties copies request.form into the exercise
  // properties.
  if (request.command == Command::kGenerate) {
    if (auto problem = generateProperties(given, request)) {
      return refuse(std::move(*problem));
    }
  }
  if (const std::string* points = given.find("points")) {
    std::string problem;
    // readPoints fills request.points, or leaves its reason in `problem`, which is shown after
    // "--points: ".
    if (!readPoints(*points, request.points, problem)) {
      return refuse("--points: " + problem);
    }
  }
  request.canonical = given.flag("canonical");
  // Closure cannot run without its positional names; other commands never take them.
  if (request.command == Command::kClosure) {
    const std::string* attributes = given.find("attributes");
    if (attributes == nullptr) return refuse("ATTRIBUTES is required");
    request.attributes = *attributes;
  }
  outcome.request = std::move(request);
  return outcome;
}

}  // namespace fdtools::report
