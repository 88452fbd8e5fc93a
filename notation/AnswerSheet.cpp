/*
 * Reads an answer sheet in two passes. The first pass splits the text into sections, each opened
 * by a label such as "keys:" or by a bare closure line like "AB+ = ABC", and collects the content
 * lines that follow along with their sheet line numbers. The second pass gives each section's
 * lines to a SectionReader, which parses them according to the section's kind and stores either
 * the answer or an error in the AnswerSection. The first comment line names the student, content
 * before any label becomes the sheet's stray-line error, and each section then gets a question
 * string built from its kind and subject.
 */
#include "notation/AnswerSheet.h"

#include <cctype>
#include <sstream>

#include "frame/TextUtil.h"
#include "notation/ExerciseFormat.h"

namespace fdtools::notation {
namespace {

using Kind = AnswerSection::Kind;

// A content line kept with its number on the sheet, so that errors point back to it.
struct SheetLine {
  int number = 0;
  std::string text;
};

std::string lowered(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// The line without its comment and the spaces around what is left.
std::string withoutComment(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  if (!text.empty() && text.back() == '\r') text.pop_back();
  text = trimmed(text);
  // After the '#' part is cut and the rest trimmed, a line starting with "--" reads as empty, so
  // it neither opens a section nor adds to one.
  if (text.starts_with("--")) return "";
  return text;
}

// A closure written alone: "{A,B}+ = {A,B,C}" or "AB+ = ABC".
bool isClosureLine(const std::string& text) {
  // Only the text before the first '=' is checked: "AB+ = ABC" qualifies, "A = B" does not.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return false;
  return trimmed(text.substr(0, equals)).ends_with("+");
}

// Whether `text` starts with a label ("keys:", "closure AB:", ...): then
// `kind`, what stands between the label's word and its colon, and what
// follows the colon.
bool readLabel(const std::string& text, Kind& kind, std::string& subject,
               std::string& rest) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string head = trimmed(text.substr(0, colon));
  const std::size_t space = head.find(' ');
  // For "Closure AB: ABC" the word is "closure", the subject "AB" and the rest "ABC"; `kind`,
  // `subject` and `rest` may be written even when false is returned.
  const std::string word = lowered(head.substr(0, space));
  subject = space == std::string::npos ? "" : trimmed(head.substr(space));
  rest = trimmed(text.substr(colon + 1));
  if (word == "keys" || word == "key") {
    kind = Kind::kKeys;
  } else if (word == "closure") {
    kind = Kind::kClosure;
    return true;
  } else if (word == "cover") {
    kind = Kind::kCover;
  } else if (word == "form") {
    kind = Kind::kForm;
    return true;
  } else if (word == "decomposition") {
    kind = Kind::kDecomposition;
  } else {
    return false;
  }
  // Keys, key, cover and decomposition count as labels only without a subject, so "cover R:" is
  // not a label, while closure and form accept one.
  return subject.empty();
}

// Pieces of `text` cut at commas, semicolons and line ends outside braces.
std::vector<std::string> listPieces(const std::string& text) {
  // Starts with one empty piece, and each separator opens the next. Brace depth keeps commas
  // inside braces, so "{A, B}, {B, D}" yields "{A, B}" and "{B, D}".
  std::vector<std::string> pieces(1);
  int depth = 0;
  for (const char c : text) {
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (depth <= 0 && (c == ',' || c == ';' || c == '\n')) {
      pieces.emplace_back();
      continue;
    }
    pieces.back() += c;
  }
  // Empty pieces, as from "AB,,CD" or a trailing comma, are dropped, and the others are trimmed.
  std::vector<std::string> kept;
  for (const std::string& piece : pieces) {
    if (!trimmed(piece).empty()) kept.push_back(trimmed(piece));
  }
  return kept;
}

// Parses one section's lines into its AnswerSection by the kind already set. It holds references,
// so the section and the lines must outlive the reader, and each kind stops at the first error it
// records.
class SectionReader {
 public:
  SectionReader(AnswerSection& section, const std::vector<SheetLine>& lines,
                bool lettersAsNames)
      : section_(section), lines_(lines), letters_(lettersAsNames) {}

  void read(const std::string& subject) {
    switch (section_.kind) {
      case Kind::kKeys:
        return keys();
      case Kind::kClosure:
        return closure(subject);
      case Kind::kCover:
        return cover();
      case Kind::kForm:
        return form(subject);
      case Kind::kDecomposition:
        return decomposition();
    }
  }

 private:
  std::string content() const {
    std::string text;
    for (const SheetLine& line : lines_) {
      if (!text.empty()) text += '\n';
      text += line.text;
    }
    return text;
  }
  bool empty() const { return trimmed(content()).empty(); }
  // Without a line number, blames the section's first content line, or the label's line when the
  // section has no content; each call replaces any earlier error.
  void fail(const std::string& message, int line = 0) {
    if (line == 0) {
      line = lines_.empty() ? section_.lineNumber : lines_.front().number;
    }
    section_.error = ParseError{line, "", message};
  }
  std::optional<std::vector<std::string>> names(const std::string& text) {
    return exerciseNames(trimmed(text), letters_);
  }

  // Every piece must read as a nonempty list of names: "AB, BD" gives two keys, and one bad piece
  // fails the section.
  void keys() {
    if (empty()) return fail("no keys given");
    for (const std::string& piece : listPieces(content())) {
      const auto key = names(piece);
      if (!key || key->empty()) {
        return fail("cannot read the key " + piece +
                    ": write keys as AB, BD or {A, B}, {B, D}");
      }
      section_.keys.push_back(*key);
    }
  }

  void closure(const std::string& subject) {
    std::string of = subject;
    std::string claimed = content();
    if (isClosureLine(claimed)) {
      const std::size_t equals = claimed.find('=');
      std::string left = trimmed(claimed.substr(0, equals));
      // Drops the '+' that isClosureLine guaranteed ends the trimmed left side.
      left.pop_back();
      // A subject from the label takes precedence over the left side of the '='.
      if (of.empty()) of = left;
      claimed = claimed.substr(equals + 1);
    }
    if (trimmed(of).empty()) {
      return fail(
          "whose closure is it: write closure AB: ABCE or "
          "{A,B}+ = {A,B,C,E}");
    }
    if (trimmed(claimed).empty()) return fail("no closure given");
    const auto ofNames = names(of);
    const auto closureNames = names(claimed);
    if (!ofNames || !closureNames) {
      return fail(
          "cannot read the closure: write closure AB: ABCE or "
          "{A,B}+ = {A,B,C,E}");
    }
    section_.of = *ofNames;
    section_.closure = *closureNames;
  }

  void form(const std::string& subject) {
    section_.table = subject;
    std::string claimed;
    // Spaces and newlines are removed and letters are uppercased, so "bc nf" matches "BCNF"; a tab
    // or any other character makes the form unreadable.
    for (const char c : content()) {
      if (c != ' ' && c != '\n') {
        claimed +=
            static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
    for (const char* name : {"1NF", "2NF", "3NF", "BCNF", "4NF"}) {
      if (claimed == name) {
        section_.form = name;
        return;
      }
    }
    fail("cannot read the form " + trimmed(content()) +
         ": write 1NF, 2NF, 3NF, BCNF or 4NF");
  }

  // The content read as an exercise; an error keeps the sheet's line.
  bool parse(const std::string& text, int firstLine, ParsedInput& input) {
    ParseError error;
    if (parseExercise(text,
                      letters_ ? LetterMode::kLetters : LetterMode::kWords,
                      input, error)) {
      return true;
    }
    // parseExercise counts lines from 1 within `text`, so its line L is sheet line firstLine + L -
    // 1; an error without a line number is placed at firstLine.
    const int at =
        error.lineNumber > 0 ? firstLine + error.lineNumber - 1 : firstLine;
    // An error without a message is reported as a dependency line that lacks "->", quoting that
    // line.
    fail(error.message.empty() ? "no \"->\" in dependency line: " + error.line
                               : error.message,
         at);
    return false;
  }

  void cover() {
    if (empty()) return fail("no dependencies given");
    const int first = lines_.front().number;
    // Blank lines inside the section keep the lines counted alike.
    std::string text;
    for (int at = first; const SheetLine& line : lines_) {
      for (; at < line.number; ++at) text += '\n';
      text += line.text + '\n';
      at = line.number + 1;
    }
    if (!parse(text, first, section_.read)) return;
    // Text that parses to tables alone still counts as giving no dependencies.
    if (section_.read.dependencies.empty()) fail("no dependencies given");
  }

  void decomposition() {
    if (empty()) return fail("no tables given");
    // Each line on its own: the first relation of an exercise is R, and
    // the tables of an answer are all alike.
    for (const SheetLine& line : lines_) {
      if (trimmed(line.text).empty()) continue;
      ParsedInput input;
      if (!parse(line.text, line.number, input)) return;
      // Any dependency parsed from a table line fails the section at that line.
      if (!input.dependencies.empty()) {
        return fail("a dependency among the tables: " + line.text, line.number);
      }
      // Tables, their names and their sheet lines are appended together, so the three vectors
      // always stay the same length.
      for (std::size_t t = 0; t < input.tables.size(); ++t) {
        section_.read.tables.push_back(input.tables[t]);
        section_.read.tableNames.push_back(input.tableNames[t]);
        section_.read.tableLineNumbers.push_back(line.number);
      }
    }
  }

  AnswerSection& section_;
  const std::vector<SheetLine>& lines_;
  bool letters_;
};

}  // namespace

AnswerSheet readAnswerSheet(const std::string& text, bool lettersAsNames) {
  AnswerSheet sheet;
  // Only the first '#' line names the student, wherever it stands; later comment lines are
  // skipped.
  bool commentSeen = false;
  // The sections, each with the lines of its content and its label's
  // subject.
  std::vector<std::vector<SheetLine>> contents;
  std::vector<std::string> subjects;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string stripped = trimmed(line);
    if (stripped.starts_with("#")) {
      if (!commentSeen) {
        std::string student = trimmed(stripped.substr(1));
        // A leading "student", in any case and followed by nothing, a space or a colon, is
        // stripped along with an optional colon: "# Student: name" gives "name", while "#
        // Studentx" is kept whole.
        if (lowered(student.substr(0, 7)) == "student" &&
            (student.size() == 7 || student[7] == ' ' || student[7] == ':')) {
          student = trimmed(student.substr(7));
          if (student.starts_with(":")) student = trimmed(student.substr(1));
        }
        sheet.student = student;
      }
      commentSeen = true;
      continue;
    }
    const std::string content = withoutComment(line);
    Kind kind = Kind::kKeys;
    std::string subject;
    std::string rest;
    if (readLabel(content, kind, subject, rest) || isClosureLine(content)) {
      // Reached with a false label only for a bare closure line; the whole line becomes content so
      // that closure() can split it at '=', and this overwrites whatever readLabel set when it
      // failed.
      if (!readLabel(content, kind, subject, rest)) {
        kind = Kind::kClosure;
        subject.clear();
        rest = content;
      }
      AnswerSection& section = sheet.sections.emplace_back();
      section.kind = kind;
      section.lineNumber = number;
      subjects.push_back(subject);
      contents.emplace_back();
      // Text after the label's colon becomes the section's first content line, carrying the
      // label's own line number.
      if (!rest.empty()) contents.back().push_back({number, rest});
      continue;
    }
    if (content.empty()) continue;
    // Content before any label is recorded once, as the first stray line with its raw text; later
    // stray lines are ignored.
    if (contents.empty()) {
      if (!sheet.strayLine) {
        sheet.strayLine = ParseError{
            number, raw,
            "not an answer: start each with keys:, closure X:, cover:, "
            "form:, form TABLE: or decomposition:"};
      }
      continue;
    }
    contents.back().push_back({number, content});
  }
  // Sections, contents and subjects are pushed together, so index s matches across all three.
  for (std::size_t s = 0; s < sheet.sections.size(); ++s) {
    AnswerSection& section = sheet.sections[s];
    SectionReader(section, contents[s], lettersAsNames).read(subjects[s]);
    switch (section.kind) {
      case Kind::kKeys:
        section.question = "keys";
        break;
      case Kind::kClosure: {
        std::string of;
        for (const std::string& name : section.of) {
          // Names are joined with commas unless letters are names: "A,B" or "AB". With no names
          // read, the label's subject is used instead.
          of += (of.empty() || lettersAsNames ? "" : ",") + name;
        }
        section.question = "closure " + (of.empty() ? subjects[s] : of);
        break;
      }
      case Kind::kCover:
        section.question = "cover";
        break;
      case Kind::kForm:
        section.question =
            section.table.empty() ? "form" : "form " + section.table;
        break;
      case Kind::kDecomposition:
        section.question = "decomposition";
        break;
    }
  }
  return sheet;
}

}  // namespace fdtools::notation
