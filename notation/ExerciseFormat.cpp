/*
 * Reads and writes the exercise notation: relations written as Name(list) or Name = list,
 * dependencies written with arrows, and sets written as Name = { ... } that may run over several
 * lines. parseExercise strips each line's comment and tokenizes it into words, brackets,
 * punctuation and arrows, reading look-alike arrows as "->". A Reader then gathers relations and
 * raw dependencies. Its `open` flag and `pendingLeft` carry state from piece to piece and, inside
 * a set, from line to line. Once every line is read, parseExercise decides whether names are
 * letters or words, checks the names against a leading relation when there is one, and fills
 * ParsedInput. The write functions turn a schema back into the same notation.
 */
#include "notation/ExerciseFormat.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "design/Schema.h"
#include "frame/TextUtil.h"

namespace fdtools::notation {
namespace {

const std::string kRightArrow = "\xe2\x86\x92";      // →
const std::string kTwoHeadedArrow = "\xe2\x86\xa0";  // ↠, multivalued
const std::string kEmptySet = "\xe2\x88\x85";        // ∅
// What editors, word processors and PDFs make of "->": each reads as it.
const std::string kOtherArrows[] = {
    "\xe2\x80\x93>",  // –> (en dash)
    "\xe2\x80\x94>",  // —> (em dash)
    "\xe2\x88\x92>",  // −> (minus sign)
    "\xe2\x9f\xb6",   // ⟶
    "\xe2\x87\x92",   // ⇒
    "\xe2\x9f\xb9",   // ⟹
};

// The length of the arrow of kOtherArrows at `line[at]`, or 0.
std::size_t otherArrowAt(const std::string& line, std::size_t at) {
  // The caller passes `at` inside `line`. None of these arrows is a prefix of another, so their
  // order here does not matter.
  for (const std::string& arrow : kOtherArrows) {
    if (line.compare(at, arrow.size(), arrow) == 0) return arrow.size();
  }
  return 0;
}

// The first character of `line` from Unicode's arrow blocks (U+2190 to
// U+21FF, U+27F0 to U+27FF, U+2900 to U+297F, U+2B00 to U+2BFF), or "".
std::string arrowLikeCharacter(const std::string& line) {
  // Each character of those blocks is three UTF-8 bytes starting with 0xE2, so `i + 2 < size`
  // keeps the whole character inside the line. The second byte, and for two of the blocks also the
  // third, tells which block it is in.
  for (std::size_t i = 0; i + 2 < line.size(); ++i) {
    if (static_cast<unsigned char>(line[i]) != 0xe2) continue;
    const auto second = static_cast<unsigned char>(line[i + 1]);
    const auto third = static_cast<unsigned char>(line[i + 2]);
    if ((second == 0x86 && third >= 0x90) || second == 0x87 ||
        (second == 0x9f && third >= 0xb0) || second == 0xa4 || second == 0xa5 ||
        (second >= 0xac && second <= 0xaf)) {
      return line.substr(i, 3);
    }
  }
  return "";
}

// A token of a line. kOther is any other single byte, such as the ":" of a label. Every byte from
// 0x80 is a word byte, so kOther only ever holds an ASCII character.
struct Token {
  enum class Kind {
    kWord,
    kOpen,
    kClose,
    kBraceOpen,
    kBraceClose,
    kComma,
    kSemicolon,
    kEquals,
    kArrow,
    kEmptySet,
    kOther
  };
  Kind kind;
  std::string text;
  // Whether white space stood right before it.
  bool spaced = false;
};
using Kind = Token::Kind;

// Bytes from 0x80 count as word bytes, so a non-ASCII name such as one with accents stays one
// word. Multibyte arrows and the empty set are split off by tokenize before they reach this test.
bool isWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '_' || c == '\'' || c >= 0x80;
}

// The line without its comment: from "#" at the start or after a space,
// or from "--" that is not "-->".
std::string withoutComment(const std::string& line) {
  // "A -> B -- key" gives "A -> B ". In "A-->B" the "--" is kept because "-->" follows, and the
  // next position starts "->", which is not "--".
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Inside a name, as in Property_id#, "#" belongs to the name.
    if (line[i] == '#' &&
        (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
    if (line.compare(i, 2, "--") == 0 && line.compare(i, 3, "-->") != 0) {
      return line.substr(0, i);
    }
  }
  return line;
}

bool startsWith(const std::string& text, std::size_t at,
                const std::string& what) {
  return text.compare(at, what.size(), what) == 0;
}

// The order of the tests matters: "->>" is tried before "->", or the multivalued arrow would be
// read as "->" followed by a stray ">". Look-alike arrows all become "->", so none of them is ever
// multivalued.
std::vector<Token> tokenize(const std::string& line) {
  std::vector<Token> tokens;
  bool spaced = false;
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == ' ' || c == '\t' || c == '\r') {
      spaced = true;
      ++i;
      continue;
    }
    // The default is a one-byte kOther token. The switch below only changes its kind, and `length`
    // stays 1.
    Token token{Kind::kOther, std::string(1, line[i]), spaced};
    std::size_t length = 1;
    if (startsWith(line, i, "->>")) {
      token = {Kind::kArrow, "->>", spaced};
      length = 3;
    } else if (startsWith(line, i, kTwoHeadedArrow)) {
      token = {Kind::kArrow, kTwoHeadedArrow, spaced};
      length = kTwoHeadedArrow.size();
    } else if (startsWith(line, i, "->") || startsWith(line, i, "=>")) {
      token = {Kind::kArrow, line.substr(i, 2), spaced};
      length = 2;
    } else if (startsWith(line, i, kRightArrow)) {
      token = {Kind::kArrow, kRightArrow, spaced};
      length = kRightArrow.size();
    } else if (const std::size_t arrow = otherArrowAt(line, i)) {
      token = {Kind::kArrow, "->", spaced};
      length = arrow;
    } else if (startsWith(line, i, kEmptySet)) {
      token = {Kind::kEmptySet, kEmptySet, spaced};
      length = kEmptySet.size();
    } else if (isWordByte(c)) {
      std::size_t j = i;
      // A word may hold "#" after its first byte, as in Property_id#. It stops at a multibyte
      // arrow or the empty set, whose bytes would otherwise pass as word bytes, so "A→B" gives A,
      // an arrow and B.
      while (
          j < line.size() &&
          (isWordByte(static_cast<unsigned char>(line[j])) || line[j] == '#') &&
          !startsWith(line, j, kRightArrow) &&
          !startsWith(line, j, kTwoHeadedArrow) &&
          !startsWith(line, j, kEmptySet) && otherArrowAt(line, j) == 0) {
        ++j;
      }
      token = {Kind::kWord, line.substr(i, j - i), spaced};
      length = j - i;
    } else {
      switch (c) {
        case '(':
          token.kind = Kind::kOpen;
          break;
        case ')':
          token.kind = Kind::kClose;
          break;
        case '{':
          token.kind = Kind::kBraceOpen;
          break;
        case '}':
          token.kind = Kind::kBraceClose;
          break;
        case ',':
          token.kind = Kind::kComma;
          break;
        case ';':
          token.kind = Kind::kSemicolon;
          break;
        case '=':
          token.kind = Kind::kEquals;
          break;
        default:
          break;
      }
    }
    tokens.push_back(std::move(token));
    // `spaced` tells only whether white space stood before this one token, so it is cleared after
    // every token.
    spaced = false;
    i += length;
  }
  return tokens;
}

bool hasArrow(const std::vector<Token>& tokens, std::size_t from = 0,
              std::size_t to = std::string::npos) {
  to = std::min(to, tokens.size());
  for (std::size_t i = from; i < to; ++i) {
    if (tokens[i].kind == Kind::kArrow) return true;
  }
  return false;
}

// One letter per attribute: each ASCII letter, or each character from
// 0x80, starts a name; digits, "_" and primes after it stay with it.
std::vector<std::string> letters(const std::string& word) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < word.size();) {
    const auto c = static_cast<unsigned char>(word[i]);
    std::size_t length = 1;
    if (c >= 0xC0) {
      while (i + length < word.size() &&
             (static_cast<unsigned char>(word[i + length]) & 0xC0) == 0x80) {
        ++length;
      }
    }
    const bool starts = std::isalpha(c) || c >= 0x80 || names.empty();
    if (starts) {
      names.push_back(word.substr(i, length));
    } else {
      names.back() += word.substr(i, length);
    }
    i += length;
  }
  return names;
}

// `separated` decides letters or words: "R(A B C)" and "R(A,B,C)" are separated, while "R(ABC)" is
// one word to be split into letters.
struct Relation {
  std::string name;
  std::vector<std::string> words;
  // One word, or words separated: what decides letters or words.
  bool separated = false;
  int lineNumber = 0;
};

// Sides hold the words as written; parseExercise splits them into letters later, once the mode is
// known.
struct RawDependency {
  std::vector<std::string> left;
  std::vector<std::string> right;
  int lineNumber = 0;
  bool multivalued = false;
};

// Only "->>" and the two-headed arrow are multivalued, because tokenize gives every look-alike
// arrow the text "->".
bool isMultivaluedArrow(const Token& token) {
  return token.text == "->>" || token.text == kTwoHeadedArrow;
}

// Collects relations and dependencies across the lines of one text. `error` is the caller's, so a
// failure reaches the caller directly.
class Reader {
 public:
  explicit Reader(ParseError& error) : error(error) {}

  // Records the error and returns false, so a caller can write `return fail(...)`.
  bool fail(int lineNumber, const std::string& line, const std::string& why) {
    error = {lineNumber, line, why};
    return false;
  }

  // A relation at `tokens[at]`: Name(list) or Name = list; moves `at` past
  // it. The list of Name = ... without braces ends at the next Name( or
  // Name =.
  bool relation(const std::vector<Token>& tokens, std::size_t& at,
                Relation& result, const std::string& line, int lineNumber) {
    // The caller has checked startsRelation, so tokens[at] is a word and tokens[at + 1] is "(" or
    // "=". Both are consumed here.
    result.name = tokens[at].text;
    result.lineNumber = lineNumber;
    ++at;
    bool parenthesis = tokens[at].kind == Kind::kOpen;
    ++at;
    // R = (A, B, C), as some books write it.
    if (!parenthesis && at < tokens.size() && tokens[at].kind == Kind::kOpen) {
      parenthesis = true;
      ++at;
    }
    bool braced = false;
    if (at < tokens.size() && tokens[at].kind == Kind::kBraceOpen) {
      braced = true;
      ++at;
    }
    int words = 0;
    for (; at < tokens.size(); ++at) {
      const Token& token = tokens[at];
      if (parenthesis && token.kind == Kind::kClose) {
        ++at;
        break;
      }
      if (braced && token.kind == Kind::kBraceClose) {
        ++at;
        if (parenthesis) {
          if (at < tokens.size() && tokens[at].kind == Kind::kClose) ++at;
        }
        break;
      }
      // Without brackets, the list ends before the next Name( or Name =. For example, "R1 = A, B
      // R2 = C" stops R1's list at R2.
      if (!parenthesis && !braced && token.kind == Kind::kWord &&
          at + 1 < tokens.size() &&
          (tokens[at + 1].kind == Kind::kOpen ||
           tokens[at + 1].kind == Kind::kEquals)) {
        break;
      }
      if (token.kind == Kind::kComma) {
        result.separated = true;
        continue;
      }
      // Any token that is not a word, such as an arrow or a stray "=", cannot be an attribute, so
      // it fails.
      if (token.kind != Kind::kWord) {
        return fail(
            lineNumber, line,
            "unexpected \"" + token.text + "\" in the relation " + result.name);
      }
      // A space between two words marks the list as separated: "R(A B)" holds two words.
      if (words > 0 && token.spaced) result.separated = true;
      result.words.push_back(token.text);
      ++words;
    }
    return true;
  }

  // The names of one side: its words, braces and "∅" left out.
  std::vector<std::string> side(const std::vector<Token>& tokens,
                                std::size_t from, std::size_t to) {
    std::vector<std::string> words;
    for (std::size_t i = from; i < to; ++i) {
      if (tokens[i].kind == Kind::kWord) words.push_back(tokens[i].text);
    }
    return words;
  }

  // Dependencies from `tokens`; in a set, line ends separate too. Inside
  // braces a comma separates names; outside, it ends a piece, and after a
  // side in braces it ends the dependency: {A,B} -> {C}, {C,D} -> {A}.
  bool dependencies(const std::vector<Token>& tokens, const std::string& line,
                    int lineNumber) {
    // `depth` counts open braces, so a comma inside {A,B} stays part of its side. The loop runs
    // one step past the last token so that the final piece is read as well.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
      const bool end = i == tokens.size();
      if (!end) {
        const Kind kind = tokens[i].kind;
        // Parentheses and "=" belong to relations, never to a dependency.
        if (kind == Kind::kOther || kind == Kind::kOpen ||
            kind == Kind::kClose || kind == Kind::kEquals) {
          return fail(lineNumber, line,
                      "unexpected \"" + tokens[i].text + "\"");
        }
        if (kind == Kind::kBraceOpen) ++depth;
        if (kind == Kind::kBraceClose && depth > 0) --depth;
        // Only a comma or semicolon at depth 0 ends a piece, and so does the end of the tokens. A
        // "}" with no matching "{" is left at depth 0.
        if (depth > 0 || (kind != Kind::kComma && kind != Kind::kSemicolon)) {
          continue;
        }
      }
      if (!piece(tokens, start, i, line, lineNumber)) return false;
      // A right side in braces is whole: what follows is not more of it.
      if (i > start && tokens[i - 1].kind == Kind::kBraceClose) open = false;
      // A semicolon always closes the last right side. In "A -> B, C; D" the C joins B, but D does
      // not.
      if (!end && tokens[i].kind == Kind::kSemicolon) open = false;
      start = i + 1;
    }
    return true;
  }

  // A piece without an arrow adds its words to the last right side while `open` is set; otherwise
  // they wait in pendingLeft to lead the next left side. So "A, B -> C" has the left side A, B.
  bool piece(const std::vector<Token>& tokens, std::size_t from, std::size_t to,
             const std::string& line, int lineNumber) {
    std::vector<std::size_t> arrows;
    for (std::size_t i = from; i < to; ++i) {
      if (tokens[i].kind == Kind::kArrow) arrows.push_back(i);
    }
    if (arrows.empty()) {
      std::vector<std::string> words = side(tokens, from, to);
      if (words.empty()) return true;
      if (open && !raw.empty()) {
        raw.back().right.insert(raw.back().right.end(), words.begin(),
                                words.end());
      } else {
        pendingLeft.insert(pendingLeft.end(), words.begin(), words.end());
      }
      return true;
    }
    std::size_t leftFrom = from;
    std::vector<std::string> left = std::move(pendingLeft);
    pendingLeft.clear();
    for (std::size_t k = 0; k < arrows.size(); ++k) {
      const std::vector<std::string> more = side(tokens, leftFrom, arrows[k]);
      left.insert(left.end(), more.begin(), more.end());
      // With several arrows in one piece, "A -> B C -> D" has arrows at tokens 1 and 3. The last
      // word before the second arrow, C, becomes that arrow's left side, and the first right side
      // is only B.
      std::size_t rightTo = k + 1 < arrows.size() ? arrows[k + 1] : to;
      std::size_t nextLeft = rightTo;
      if (k + 1 < arrows.size()) {
        // The last word before the next arrow is that arrow's left side.
        std::size_t w = rightTo;
        while (w > arrows[k] + 1 && tokens[w - 1].kind != Kind::kWord) --w;
        if (w <= arrows[k] + 1) {
          return fail(lineNumber, line, "two arrows with no side between");
        }
        nextLeft = w - 1;
        rightTo = nextLeft;
      }
      RawDependency dependency{left, side(tokens, arrows[k] + 1, rightTo),
                               lineNumber,
                               isMultivaluedArrow(tokens[arrows[k]])};
      // Only the last arrow may have an empty right side, as in "A ->". Inside a set, the
      // following line can then fill it in while `open` stays set.
      if (dependency.right.empty() && k + 1 < arrows.size()) {
        return fail(lineNumber, line, "a dependency without a right side");
      }
      raw.push_back(std::move(dependency));
      left.clear();
      leftFrom = nextLeft;
    }
    // Any arrowless piece that follows adds to this dependency's right side, until a brace side, a
    // semicolon or a new line outside a set closes it.
    open = true;
    return true;
  }

  // The caller's error, shared by every step of this Reader.
  ParseError& error;
  std::vector<Relation> relations;
  std::vector<RawDependency> raw;
  std::vector<std::string> pendingLeft;
  // Whether a piece without an arrow continues the last right side.
  bool open = false;
};

// Name(..., Name = ..., or Name = { with arrows inside: a dependency set.
bool startsRelation(const std::vector<Token>& tokens) {
  return tokens.size() >= 2 && tokens[0].kind == Kind::kWord &&
         (tokens[1].kind == Kind::kOpen || tokens[1].kind == Kind::kEquals);
}

}  // namespace

// Reads a bare list of names, such as "AB", "A, B" or "{A,B}". Any token other than a word, comma,
// brace or empty set gives nullopt instead of a partial list.
std::optional<std::vector<std::string>> exerciseNames(const std::string& text,
                                                      bool lettersAsNames) {
  std::vector<std::string> names;
  for (const Token& token : tokenize(text)) {
    switch (token.kind) {
      case Kind::kWord: {
        const std::vector<std::string> more =
            lettersAsNames ? letters(token.text)
                           : std::vector<std::string>{token.text};
        names.insert(names.end(), more.begin(), more.end());
        break;
      }
      case Kind::kComma:
      case Kind::kBraceOpen:
      case Kind::kBraceClose:
      case Kind::kEmptySet:
        break;
      default:
        return std::nullopt;
    }
  }
  return names;
}

// Any arrow other than ASCII anywhere in the text settles the question at once. Otherwise the
// lines are looked at one by one below.
bool looksLikeExercise(const std::string& text) {
  if (text.find(kRightArrow) != std::string::npos ||
      text.find(kTwoHeadedArrow) != std::string::npos) {
    return true;
  }
  for (const std::string& arrow : kOtherArrows) {
    if (text.find(arrow) != std::string::npos) return true;
  }
  std::istringstream in(text);
  std::string line;
  bool first = true;
  bool arrowsOnly = true;
  int lines = 0;
  while (readLine(in, line)) {
    const std::vector<Token> tokens = tokenize(withoutComment(line));
    // The strict format writes dependencies alone after an empty first
    // line; without it, its reading would make each line a table.
    if (first && line.find_first_not_of(' ') == std::string::npos) {
      return false;
    }
    first = false;
    if (tokens.empty()) continue;
    // Only the first line that has tokens may start a relation for this to answer true.
    if (lines == 0 && startsRelation(tokens)) return true;
    arrowsOnly = arrowsOnly && hasArrow(tokens);
    ++lines;
  }
  // Every line a dependency, as students and graders type a cover.
  return lines > 0 && arrowsOnly;
}

bool parseExercise(const std::string& text, LetterMode mode, ParsedInput& input,
                   ParseError& error) {
  Reader reader(error);
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  // Inside Name = { ... } over several lines.
  bool inSet = false;
  while (readLine(in, line)) {
    ++lineNumber;
    std::vector<Token> tokens = tokenize(withoutComment(line));
    // A label before a dependency, as in "FD1: Ssn -> Ename".
    if (!inSet && tokens.size() > 2 && tokens[0].kind == Kind::kWord &&
        tokens[1].text == ":" && hasArrow(tokens)) {
      tokens.erase(tokens.begin(), tokens.begin() + 2);
    }
    if (tokens.empty()) continue;
    // "F = {" opens a set when the line has an arrow or no "}". Thus "R = {A,B,C}", closed and
    // without arrows, is still read as a relation.
    if (!inSet && startsRelation(tokens) && tokens[1].kind == Kind::kEquals &&
        tokens.size() >= 3 && tokens[2].kind == Kind::kBraceOpen &&
        (hasArrow(tokens) ||
         std::none_of(tokens.begin(), tokens.end(), [](const Token& t) {
           return t.kind == Kind::kBraceClose;
         }))) {
      tokens.erase(tokens.begin(), tokens.begin() + 3);
      inSet = true;
      // A new set starts with no right side open, so its first arrowless piece leads a left side.
      reader.open = false;
    }
    if (inSet) {
      // The set ends at a "}" that no "{" of a side opened.
      int depth = 0;
      std::size_t end = tokens.size();
      for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Kind::kBraceOpen) ++depth;
        // The post-decrement compares before it counts down. In "{A} -> B }" the first "}" drops
        // the depth from 1 to 0, and the second, seen at depth 0, closes the set.
        if (tokens[i].kind == Kind::kBraceClose && depth-- == 0) {
          end = i;
          break;
        }
      }
      const std::vector<Token> body(tokens.begin(), tokens.begin() + end);
      if (!reader.dependencies(body, line, lineNumber)) return false;
      // Comments were stripped already, so any token after the closing "}" is an error.
      if (end < tokens.size()) {
        inSet = false;
        if (end + 1 < tokens.size()) {
          return reader.fail(lineNumber, line, "text after the closing \"}\"");
        }
      }
      continue;
    }
    // A line of relations has no arrow. One with an arrow, such as "F = A -> B", is read as
    // dependencies instead.
    if (startsRelation(tokens) && !hasArrow(tokens)) {
      for (std::size_t at = 0; at < tokens.size();) {
        // Relations listed on one line: R1(A,B), R2(B,C).
        if (at > 0 && (tokens[at].kind == Kind::kComma ||
                       tokens[at].kind == Kind::kSemicolon)) {
          if (++at == tokens.size()) break;
        }
        if (!startsRelation({tokens.begin() + at, tokens.end()})) {
          return reader.fail(lineNumber, line,
                             "expected a relation Name(...) or Name = ...");
        }
        Relation relation;
        if (!reader.relation(tokens, at, relation, line, lineNumber)) {
          return false;
        }
        reader.relations.push_back(std::move(relation));
      }
      continue;
    }
    // Outside a set each dependency line starts afresh: no arrowless piece may continue the
    // previous line's right side or carry a left side into it.
    reader.open = false;
    reader.pendingLeft.clear();
    // When the line holds a character from Unicode's arrow blocks that tokenize does not read as
    // an arrow, the message names that character.
    if (!hasArrow(tokens)) {
      const std::string arrowLike = arrowLikeCharacter(line);
      if (!arrowLike.empty()) {
        return reader.fail(lineNumber, line,
                           "neither a relation nor a dependency: \"" +
                               arrowLike +
                               "\" is not an arrow this notation reads "
                               "(write ->)");
      }
      return reader.fail(lineNumber, line,
                         "neither a relation nor a dependency (no arrow)");
    }
    if (!reader.dependencies(tokens, line, lineNumber)) return false;
    // "A -> B; C" leaves C waiting for an arrow that never comes, so the line fails.
    if (!reader.pendingLeft.empty()) {
      return reader.fail(lineNumber, line, "names after the last dependency");
    }
  }
  // The set was still open at the end of the text, so the error reports the last line read.
  if (inSet) {
    return reader.fail(lineNumber, line,
                       "the set of dependencies is not closed");
  }

  // Letters or words, decided once.
  bool letterNames = mode == LetterMode::kLetters;
  // With a relation, the first one decides. "R(ABC)" is letters, "R(A, B, C)" is letters because
  // each name is one byte, and "R(A1, B)" or "R(Name)" with a comma is words. With no relation,
  // the dependencies decide: "AB -> C" is letters, "Ssn -> Ename" is words, and no dependencies at
  // all mean letters.
  if (mode == LetterMode::kDecide) {
    if (!reader.relations.empty()) {
      const Relation& r = reader.relations.front();
      bool singles = true;
      for (const std::string& word : r.words) {
        singles = singles && letters(word).size() == 1 && word.size() == 1;
      }
      letterNames =
          (!r.separated && r.words.size() == 1) || (r.separated && singles);
    } else {
      letterNames = true;
      for (const RawDependency& d : reader.raw) {
        for (const auto* list : {&d.left, &d.right}) {
          for (const std::string& word : *list) {
            letterNames = letterNames &&
                          std::all_of(word.begin(), word.end(), [](char c) {
                            return c >= 'A' && c <= 'Z';
                          });
          }
        }
      }
    }
  }
  // Applies the decision to a list: in letter mode every word is split by `letters`; otherwise the
  // words are returned as they are.
  const auto names = [&](const std::vector<std::string>& words) {
    if (!letterNames) return words;
    std::vector<std::string> result;
    for (const std::string& word : words) {
      const std::vector<std::string> more = letters(word);
      result.insert(result.end(), more.begin(), more.end());
    }
    return result;
  };

  input = ParsedInput();
  input.exercise = true;
  input.lettersAsNames = letterNames;
  // R1(...), R2(...) with no R before them: a decomposition as students
  // hand it in, whose relation is the union of its tables.
  const auto numberedAlike = [&] {
    if (reader.relations.size() < 2) return false;
    std::string prefix;
    for (const Relation& relation : reader.relations) {
      const std::size_t digits = relation.name.find_last_not_of("0123456789");
      if (digits == std::string::npos || digits + 1 == relation.name.size()) {
        return false;
      }
      const std::string stem = relation.name.substr(0, digits + 1);
      if (&relation != &reader.relations.front() && stem != prefix) {
        return false;
      }
      prefix = stem;
    }
    return true;
  };
  const bool unionOfTables = numberedAlike();
  if (unionOfTables) {
    input.relationIsUnionLine = reader.relations.front().lineNumber;
  }
  // The attributes of the leading relation. Every table and dependency must use only these, unless
  // the relation is a union of its tables.
  std::set<std::string> inRelation;
  if (!reader.relations.empty() && !unionOfTables) {
    input.relationNames = names(reader.relations.front().words);
    input.relationName = reader.relations.front().name;
    inRelation.insert(input.relationNames.begin(), input.relationNames.end());
  }
  // With no leading relation, or with a union of tables, there is nothing to check against, so
  // every list passes.
  const auto check = [&](const std::vector<std::string>& list, int at,
                         const std::string& where) {
    if (reader.relations.empty() || unionOfTables) return true;
    for (const std::string& name : list) {
      if (!inRelation.count(name)) {
        error = {at, "",
                 "the attribute " + name + " of " + where + " is not in " +
                     reader.relations.front().name};
        return false;
      }
    }
    return true;
  };
  // The relation alone is its own one table; with others, they are the
  // decomposition.
  const std::size_t first =
      reader.relations.size() > 1 && !unionOfTables ? 1 : 0;
  for (std::size_t r = first; r < reader.relations.size(); ++r) {
    const Relation& relation = reader.relations[r];
    input.tables.push_back(names(relation.words));
    if (!check(input.tables.back(), relation.lineNumber, relation.name)) {
      return false;
    }
    input.tableNames.push_back(relation.name);
    input.tableLineNumbers.push_back(relation.lineNumber);
  }
  input.tablesEnded = true;
  // Each dependency is also written back as a line of its own, kept with its line number. The line
  // is empty when writeDependencyLine gives none.
  for (const RawDependency& raw : reader.raw) {
    design::NamedDependency dependency{names(raw.left), names(raw.right),
                                       raw.multivalued};
    if (!check(dependency.left, raw.lineNumber, "a dependency") ||
        !check(dependency.right, raw.lineNumber, "a dependency")) {
      return false;
    }
    const WrittenLine written = writeDependencyLine(
        dependency.left, dependency.right, dependency.multivalued);
    input.dependencyLines.push_back(written.line.value_or(""));
    input.dependencyLineNumbers.push_back(raw.lineNumber);
    input.dependencies.push_back(std::move(dependency));
  }
  return true;
}

// Every byte must be a word byte. Arrows and the empty set are also refused by name, since their
// bytes, all from 0x80, would pass as word bytes.
bool isExerciseName(const std::string& name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(),
                     [](char c) {
                       return isWordByte(static_cast<unsigned char>(c));
                     }) &&
         name.find(kRightArrow) == std::string::npos &&
         name.find(kTwoHeadedArrow) == std::string::npos &&
         name.find(kEmptySet) == std::string::npos;
}

namespace {

// Joins names with ", ". An empty list gives "".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace

std::string exerciseRelationLine(const std::string& relation,
                                 const std::vector<std::string>& names) {
  // One name alone would read as one letter per attribute; a comma after
  // it makes it a list of words.
  const bool lone = names.size() == 1 && names[0].size() > 1;
  return relation + "(" + listed(names) + (lone ? ",)\n" : ")\n");
}

// {"A","B"} and {"C"} give "A, B -> C". An empty left side gives "-> C", which piece reads back as
// an empty left side.
std::string exerciseDependencyLine(const std::vector<std::string>& left,
                                   const std::vector<std::string>& right,
                                   bool multivalued) {
  const std::string arrow = multivalued ? "->> " : "-> ";
  const std::string side = listed(left);
  return side + (side.empty() ? "" : " ") + arrow + listed(right) + "\n";
}

// On a name the notation cannot hold, this sets `problem` and returns "". The leading relation is
// called R, which has no digits, so when read back the tables are never taken as a numbered union.
std::string writeExercise(const design::Schema& schema,
                          const std::vector<std::string>& tableNames,
                          std::string& problem) {
  for (const std::string& name : schema.names()) {
    if (!isExerciseName(name)) {
      problem = "the name '" + name +
                "' is not a word (letters, digits, _), so the exercise "
                "notation cannot hold it";
      return "";
    }
  }
  std::string text =
      exerciseRelationLine("R", schema.namesOf(schema.allAttributes()));
  if (schema.tablesGiven()) {
    for (std::size_t t = 0; t < schema.tables().size(); ++t) {
      // A table without a given name is numbered from 1, as R1, R2 and so on.
      const std::string name = t < tableNames.size() && !tableNames[t].empty()
                                   ? tableNames[t]
                                   : "R" + std::to_string(t + 1);
      text += name + "(" + listed(schema.namesOf(schema.tables()[t])) + ")\n";
    }
  }
  // All functional dependencies are written first, then all multivalued ones.
  for (const bool multivalued : {false, true}) {
    for (const design::Dependency& dependency :
         multivalued ? schema.multivalued() : schema.dependencies()) {
      text +=
          exerciseDependencyLine(schema.namesOf(dependency.left),
                                 schema.namesOf(dependency.right), multivalued);
    }
  }
  return text;
}

}  // namespace fdtools::notation
