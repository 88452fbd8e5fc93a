/*
 * Keeps the list of commands that the tool answers, each with its command-line name, a one-line
 * description and, for some, further fields, and maps between names and Command values. Each
 * lookup walks the one vector that commands() builds, so a new command needs only an entry there
 * to become reachable by name. reportParts turns the report command into the five commands it
 * stands for, in the order its description gives.
 */
#include "report/Command.h"

namespace fdtools::report {

const std::vector<CommandInfo>& commands() {
  // A function-local static, built once on the first call (thread-safe since C++11) and returned
  // by reference, so every caller shares this vector for the whole run. Entries that stop early
  // leave their trailing fields at the defaults.
  static const std::vector<CommandInfo> all = {
      {Command::kReport, "report",
       "all of keys, cover, normal-forms, lossless, preserve, in that order"},
      {Command::kClosure, "closure",
       "the closure of ATTRIBUTES (one argument, names as the input writes "
       "them: A,B in the strict format, AB or {A, B} in an exercise)"},
      {Command::kKeys, "keys", "every candidate key, and the prime attributes"},
      {Command::kCover, "cover", "a minimal cover"},
      {Command::kNormalForms, "normal-forms",
       "the normal form of the schema and of each table, with keys, cover "
       "and violations"},
      {Command::kLossless, "lossless",
       "whether the join is lossless, with the final chase tableau"},
      {Command::kPreserve, "preserve",
       "every dependency preserved or lost, with what its left side reaches "
       "pass by pass"},
      {Command::kSynthesize, "synthesize",
       "a decomposition (3NF synthesis, or BCNF or 4NF splits with --bcnf or "
       "--4nf), written as an input file for fdcheck"},
      {Command::kEquivalent, "equivalent",
       "whether the dependency sets of FILE and FILE2 are equivalent", "FILE2",
       true},
      {Command::kCheckCover, "check-cover",
       "whether COVERFILE's dependencies are a minimal cover of FILE's",
       "COVERFILE", true},
      {Command::kCheckDecomposition, "check-decomposition",
       "whether FILE's tables are lossless, dependency-preserving and (with "
       "--3nf, --bcnf or --4nf) in that form",
       nullptr, true},
      {Command::kConvert, "convert",
       "the same schema in the other notation (strict or exercise; --to "
       "chooses)"},
      {Command::kArmstrong, "armstrong",
       "an Armstrong relation: rows that satisfy exactly the dependencies "
       "that the FDs imply, every other FD failing in them"},
      {Command::kCheckData, "check-data",
       "whether the rows of DATA (CSV with a header row, or a table of "
       "tablejoin's format) keep each dependency of FILE, with the first "
       "rows that break it, and the candidate keys of the data",
       "DATA", true},
      {Command::kGrade, "grade",
       "grade answer sheets (ANSWER: files, or folders of them) against the "
       "exercise FILE, question by question, with points and feedback",
       "ANSWER", false, true},
      {Command::kGenerate, "generate",
       "make exercises with the properties asked (--attributes, --keys, "
       "--form, --tables ...), each checked, with answer keys, as a worked "
       "solution or a Moodle quiz",
       nullptr, false, false, true},
      {Command::kDiagram, "diagram",
       "a picture: the dependency diagram of the relation (or of --table "
       "TABLE), or with --kind tree the BCNF (--4nf: 4NF) decomposition "
       "tree, as SVG, DOT, TikZ or Mermaid (--format)"},
      {Command::kDiscover, "discover",
       "the dependencies that hold in the data FILE (CSV with a header row, "
       "or a table of tablejoin's format), every minimal one, and its "
       "candidate keys, written as an input file in the exercise notation",
       nullptr, false, false, false, true},
      {Command::kNormalize, "normalize",
       "discover, synthesize (3NF, or --bcnf), and split the data FILE into "
       "a CSV file per table and the schema in the folder -o DIR; then join "
       "the tables back and say whether they give the data",
       nullptr, false, false, false, true},
  };
  return all;
}

std::optional<Command> commandNamed(const std::string& name) {
  // A linear scan is enough for the few entries listed. The first entry with a matching name wins.
  for (const CommandInfo& info : commands()) {
    // An exact, case-sensitive comparison of the std::string with the entry's C string, so "Keys"
    // or " keys" matches nothing.
    if (name == info.name) return info.command;
  }
  // The caller decides what an unknown name means.
  return std::nullopt;
}

const char* commandName(Command command) {
  // Looks up the entry whose Command matches and returns its literal, which lives for the whole
  // program.
  for (const CommandInfo& info : commands()) {
    if (info.command == command) return info.name;
  }
  // A Command value without an entry gives the empty name rather than a null pointer, so callers
  // can print it as it is.
  return "";
}

std::vector<Command> reportParts(Command command) {
  // Any command but report stands for itself alone: kKeys gives {kKeys}.
  if (command != Command::kReport) return {command};
  // The same five parts, in the same order, as the report entry's description names them.
  return {Command::kKeys, Command::kCover, Command::kNormalForms,
          Command::kLossless, Command::kPreserve};
}

}  // namespace fdtools::report
