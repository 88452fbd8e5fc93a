/*
 * Writes a worked solution, or an exercise sheet with its answer key, as LaTeX or Markdown. Markup
 * adds block-level output (headings, paragraphs, lists, tables, pictures) to the Spelling of sets,
 * dependencies and chase symbols, and Latex and Markdown implement it. Writer walks the parts of
 * the answers through forEachPart, which calls the part method of each answer present, and appends
 * everything to its `text`; its steps and witnesses pointers are null when the answers hold none,
 * and every part then leaves out its step lists, reasons and example tables. writeDocument uses
 * one Writer and one Markup; writeExerciseSheet frames the sheet with a Markup over an empty
 * schema and gives each variant its own Markup. For LaTeX, end() runs last because it folds the
 * lines of the whole text.
 */
#include "report/DocumentWriter.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/Diagram.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

using design::AttributeSet;
using design::Dependency;

// The markup of one document format: headings, paragraphs, lists and
// tables, and (as a Spelling) sets, dependencies and chase symbols.
class Markup : public Spelling {
 public:
  using Spelling::Spelling;
  // begin opens the document with a title the caller has already escaped, and end closes it; end
  // must come after every other part.
  virtual void begin(std::string& out, const std::string& title) const = 0;
  virtual void end(std::string& out) const = 0;
  virtual void heading(std::string& out, const std::string& title) const = 0;
  virtual void paragraph(std::string& out, const std::string& text) const = 0;
  virtual void list(std::string& out, const std::vector<std::string>& items,
                    bool numbered) const = 0;
  // A header row, then rows of cells.
  virtual void table(
      std::string& out, const std::vector<std::string>& header,
      const std::vector<std::vector<std::string>>& rows) const = 0;
  // Text that may hold any bytes, such as a warning naming attributes.
  virtual std::string escaped(const std::string& text) const = 0;
  // A diagram, drawn as the format draws pictures.
  virtual void picture(std::string& out, const DiagramModel& model) const = 0;
};

// TeX reads its input a line at a time into a buffer of fixed size
// (200,000 bytes in TeX Live): a line past a few thousand bytes, as the
// key proofs of a wide schema make, is broken at a space. To TeX a line end
// is a space, and the output holds no comment or verbatim text, so this
// changes nothing in the document.
void foldLongLines(std::string& text) {
  // One pass: once the current line has reached 1000 bytes and holds a space, its last space
  // becomes a line end and counting restarts after it. With spaces at offsets 400 and 990,
  // reaching offset 1000 turns byte 990 into a newline. A line with no space at all stays long.
  constexpr std::size_t kLongest = 1000;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lineStart = i + 1;
      lastSpace = std::string::npos;
      continue;
    }
    // The test comes before a space at `i` is recorded, so the space folded is always one seen
    // earlier in the line.
    if (i - lineStart >= kLongest && lastSpace != std::string::npos) {
      text[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
    }
    if (text[i] == ' ') lastSpace = i;
  }
}


class Latex : public Markup {
 public:
  using Markup::Markup;

  std::string attribute(int id) const override {
    const std::string& name = schema().name(id);
    // An attribute with an empty name is shown as two quotes.
    return "\\text{" + (name.empty() ? "''" : latexEscaped(name)) + "}";
  }
  std::string escaped(const std::string& text) const override {
    return latexEscaped(text);
  }
  std::string setInMath(const AttributeSet& set) const {
    if (set.empty()) return "\\emptyset";
    // A line may break after each comma, so that a long set does not run
    // off the page.
    std::string text = "\\{";
    for (int id = set.first(); id >= 0; id = set.next(id)) {
      // `text` holds more than the opening "\{" only once an attribute has been written, so the
      // first attribute gets no separator.
      if (text.size() > 2) text += ",\\allowbreak ";
      text += attribute(id);
    }
    return text + "\\}";
  }
  std::string set(const AttributeSet& set) const override {
    return "$" + setInMath(set) + "$";
  }
  std::string dependency(const Dependency& d, bool multivalued) const override {
    return "$" + setInMath(d.left) +
           (multivalued ? " \\mathrel{\\to\\!\\!\\!\\to} " : " \\to ") +
           setInMath(d.right) + "$";
  }
  std::string symbol(int symbol, int column) const override {
    // Math: the unknown's row and column as a subscript of b.
    if (symbol == 0) return "$" + chaseCell(symbol) + "$";
    // A symbol other than 0 is written b with its number less one and the column's attribute as
    // subscript: symbol 3 in the column of A gives $b_{2,\text{A}}$.
    return "$b_{" + std::to_string(symbol - 1) + "," + attribute(column) + "}$";
  }

  // Ragged right: sets and dependencies break only at their commas and
  // arrows, and a justified line of them would often stick out instead.
  void begin(std::string& out, const std::string& title) const override {
    out +=
        "\\documentclass{article}\n\\usepackage{amsmath}\n"
        "\\usepackage{tikz}\n"
        "\\begin{document}\n\\raggedright\n\\section*{" +
        title + "}\n";
  }
  void end(std::string& out) const override {
    out += "\\end{document}\n";
    // Folding runs once on the whole document, so text appended after end() is not folded.
    foldLongLines(out);
  }
  void heading(std::string& out, const std::string& title) const override {
    out += "\n\\subsection*{" + title + "}\n";
  }
  void paragraph(std::string& out, const std::string& text) const override {
    out += "\n" + text + "\n";
  }
  void list(std::string& out, const std::vector<std::string>& items,
            bool numbered) const override {
    if (items.empty()) return;
    const char* kind = numbered ? "enumerate" : "itemize";
    out += "\\begin{" + std::string(kind) + "}\n";
    for (const std::string& item : items) out += "\\item " + item + "\n";
    out += "\\end{" + std::string(kind) + "}\n";
  }
  // A table wider than the page is split by columns into several, each
  // with the first column again, so that nothing runs off the right edge.
  void picture(std::string& out, const DiagramModel& model) const override {
    std::ostringstream picture;
    writeDiagram(picture, model, DiagramFormat::kTikz);
    out += "\n\\begin{center}\n" + picture.str() + "\\end{center}\n";
  }
  void table(std::string& out, const std::vector<std::string>& header,
             const std::vector<std::vector<std::string>>& rows) const override {
    // A column's width is its widest estimated cell, header included, plus 13 points; every row
    // must have as many cells as the header.
    const auto width = [&](std::size_t c) {
      double widest = estimatedWidth(header[c]);
      for (const auto& cells : rows) {
        widest = std::max(widest, estimatedWidth(cells[c]));
      }
      return widest + kColumnSeparation;
    };
    const double first = width(0);
    std::size_t from = 1;
    // Columns are added greedily while the first column and those taken fit in 345 points; each
    // tabular takes at least one, even one too wide alone. With a first column of 60 and others of
    // 100, 60 + 100 + 100 = 260 fits and a third would make 360, so each tabular has two columns
    // after the first.
    while (from < header.size()) {
      std::size_t to = from + 1;
      double used = first + width(from);
      while (to < header.size() && used + width(to) <= kTextWidth) {
        used += width(to);
        ++to;
      }
      const auto row = [&](const std::vector<std::string>& cells) {
        out += cells[0];
        for (std::size_t c = from; c < to; ++c) out += " & " + cells[c];
        out += " \\\\\n";
      };
      // The first column is left-aligned and set off by a rule, the others centred.
      out += "\n\\begin{tabular}{l|" + std::string(to - from, 'c') + "}\n";
      row(header);
      out += "\\hline\n";
      for (const auto& cells : rows) row(cells);
      out += "\\end{tabular}\n";
      from = to;
    }
  }

 private:
  // The width of the article class's text at 10pt, and what a tabular
  // column adds to its cell (\tabcolsep on each side, a rule).
  static constexpr double kTextWidth = 345;
  static constexpr double kColumnSeparation = 13;

  // An upper estimate of the width of a cell, in points: every letter as
  // wide as a wide capital, those in a subscript at its smaller size;
  // markup counts nothing.
  static double estimatedWidth(const std::string& cell) {
    // With the string "$b_{2,\text{A}}$": b counts 8; the "_" starts a subscript at brace depth 0;
    // 2, the comma and A count 5.5 each, "\text" counts nothing; the brace that returns to depth 0
    // ends it, giving 24.5.
    double width = 0;
    int depth = 0;
    int subscriptDepth = -1;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      const char c = cell[i];
      if (c == '\\') {
        // A command: an escaped character counts as one, a name as none.
        std::size_t j = i + 1;
        while (j < cell.size() &&
               std::isalpha(static_cast<unsigned char>(cell[j])))
          ++j;
        // A backslash followed by a non-letter (as in "\{" or "\_") is an escaped character: it
        // counts as one letter and both bytes are skipped.
        if (j == i + 1 && j < cell.size()) {
          width += subscriptDepth >= 0 ? 5.5 : 8;
          i = j;
        } else {
          i = j - 1;
        }
        continue;
      }
      if (c == '_') {
        if (subscriptDepth < 0) subscriptDepth = depth;
        continue;
      }
      if (c == '{') {
        ++depth;
        continue;
      }
      if (c == '}') {
        if (--depth <= subscriptDepth) subscriptDepth = -1;
        continue;
      }
      if (c == '$') continue;
      // A UTF-8 character counts once, by its first byte.
      if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
      width += subscriptDepth >= 0 ? 5.5 : 8;
    }
    return width;
  }
};

// A code span that holds `text` whatever backticks it has.
std::string codeSpan(const std::string& text) {
  // The fence is one backtick longer than the longest run in the text, so "a``b" becomes
  // ```a``b```.
  std::size_t run = 0;
  std::size_t longest = 0;
  for (const char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  const std::string fence(longest + 1, '`');
  // Spaces pad the text when it is empty or begins or ends with a backtick, since a backtick
  // touching the fence would lengthen it.
  const bool pad = text.empty() || text.front() == '`' || text.back() == '`';
  return fence + (pad ? " " : "") + text + (pad ? " " : "") + fence;
}

class Markdown : public Markup {
 public:
  using Markup::Markup;

  std::string name(int id) const {
    const std::string& name = schema().name(id);
    // An attribute with an empty name is shown as two quotes, as in the LaTeX output.
    return name.empty() ? "''" : name;
  }
  std::string plainSet(const AttributeSet& set) const {
    std::string text = "{";
    for (int id = set.first(); id >= 0; id = set.next(id)) {
      if (text.size() > 1) text += ", ";
      text += name(id);
    }
    return text + "}";
  }
  std::string attribute(int id) const override { return codeSpan(name(id)); }
  std::string escaped(const std::string& text) const override {
    std::string result;
    for (const char c : text) {
      // Each of these characters gets a backslash before it; every other byte passes unchanged.
      if (std::string("\\`*_[]<>#|").find(c) != std::string::npos) {
        result += '\\';
      }
      result += c;
    }
    return result;
  }
  std::string set(const AttributeSet& set) const override {
    return codeSpan(plainSet(set));
  }
  std::string dependency(const Dependency& d, bool multivalued) const override {
    return codeSpan(plainSet(d.left) + (multivalued ? " ↠ " : " → ") +
                    plainSet(d.right));
  }
  std::string symbol(int symbol, int column) const override {
    if (symbol == 0) return codeSpan(chaseCell(symbol));
    // An unknown is its chase text and the column's name in one code span, such as the symbol and
    // ",A".
    return codeSpan(chaseCell(symbol) + "," + name(column));
  }

  void begin(std::string& out, const std::string& title) const override {
    out += "# " + title + "\n";
  }
  // Markdown needs nothing to close the document.
  void end(std::string&) const override {}
  void heading(std::string& out, const std::string& title) const override {
    out += "\n## " + title + "\n";
  }
  void paragraph(std::string& out, const std::string& text) const override {
    out += "\n" + text + "\n";
  }
  void list(std::string& out, const std::vector<std::string>& items,
            bool numbered) const override {
    if (items.empty()) return;
    out += "\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Numbered items are written "1. ", "2. " and so on from 1; others as "- " items.
      out += (numbered ? std::to_string(i + 1) + ". " : "- ") + items[i] + "\n";
    }
  }
  // A code block the code hosts draw.
  void picture(std::string& out, const DiagramModel& model) const override {
    std::ostringstream picture;
    writeDiagram(picture, model, DiagramFormat::kMermaid);
    out += "\n```mermaid\n" + picture.str() + "```\n";
  }
  void table(std::string& out, const std::vector<std::string>& header,
             const std::vector<std::vector<std::string>>& rows) const override {
    // A | would end the cell, even inside a code span.
    const auto row = [&](const std::vector<std::string>& cells) {
      out += "|";
      for (const std::string& cell : cells) {
        std::string escaped;
        for (const char c : cell) {
          if (c == '|') escaped += '\\';
          escaped += c;
        }
        out += " " + escaped + " |";
      }
      out += "\n";
    };
    out += "\n";
    row(header);
    out += "|";
    // The separator row has one "---" per header column.
    for (std::size_t c = 0; c < header.size(); ++c) out += " --- |";
    out += "\n";
    for (const auto& cells : rows) row(cells);
  }
};

class Writer {
 public:
  // The Writer keeps references to `answers` and `markup`, so both must outlive it; steps and
  // witnesses are null when the answers have none.
  Writer(const Answers& answers, const Markup& markup)
      : answers(answers),
        schema(answers.schema),
        m(markup),
        steps(answers.steps ? &*answers.steps : nullptr),
        witnesses(answers.witnesses ? &*answers.witnesses : nullptr) {}

  // What `rows` show, then the rows as a table; a lossy join's joined row
  // last.
  void witnessTable(WitnessKind kind, const design::Witness& rows,
                    const Dependency& shown = {}) {
    // The header is "row" and the attributes of the witness's columns; data rows are numbered from
    // 0 and each value goes through witnessValue with its column's name, then is escaped.
    m.paragraph(text, "Example data: " + witnessText(m, kind, shown) + ".");
    std::vector<std::string> header = {"row"};
    for (const int c : rows.columns) header.push_back(m.attribute(c));
    const auto cells = [&](std::string label, const std::vector<int>& row) {
      std::vector<std::string> line = {std::move(label)};
      for (std::size_t c = 0; c < row.size(); ++c) {
        line.push_back(
            m.escaped(witnessValue(schema.name(rows.columns[c]), row[c])));
      }
      return line;
    };
    std::vector<std::vector<std::string>> lines;
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
      lines.push_back(cells(std::to_string(r), rows.rows[r]));
    }
    if (!rows.joinedRow.empty())
      lines.push_back(cells("joined", rows.joinedRow));
    m.table(text, header, lines);
  }
  void witnessTable(WitnessKind kind,
                    const std::optional<ShownWitness>& shown) {
    // Nothing is written when no witness was found.
    if (shown) witnessTable(kind, shown->rows, shown->dependency);
  }

  // Public so that writeExerciseSheet can add headings to it and collect it.
  std::string text;

  void write() {
    // The title is escaped here because begin() writes it as it is.
    m.begin(text, m.escaped(answers.title));
    summary();
    forEachPart(answers, *this);
    m.end(text);
  }

  // "Table 2", or the table's own name.
  std::string tableLabel(std::size_t t) const {
    // A table without a name of its own is numbered from 0, so the first is "Table 0".
    if (t < answers.tableNames.size()) {
      return "Table " + m.escaped(answers.tableNames[t]);
    }
    return "Table " + std::to_string(t);
  }

  void summary() {
    m.heading(text, "The schema");
    std::vector<std::string> items = {"attributes: " +
                                      m.set(schema.allAttributes())};
    for (std::size_t t = 0; t < schema.tables().size(); ++t) {
      items.push_back(tableLabel(t) + ": " + m.set(schema.tables()[t]));
    }
    // Dependencies and multivalued dependencies are numbered from 0, each in its own count.
    for (std::size_t d = 0; d < schema.dependencies().size(); ++d) {
      items.push_back("dependency " + std::to_string(d) + ": " +
                      m.dependency(schema.dependencies()[d]));
    }
    for (std::size_t d = 0; d < schema.multivalued().size(); ++d) {
      items.push_back("multivalued dependency " + std::to_string(d) + ": " +
                      m.dependency(schema.multivalued()[d], true));
    }
    m.list(text, items, false);
    std::vector<std::string> warnings;
    // warningTexts gets names unchanged through `plain`, and the whole warning is escaped
    // afterwards; no warnings write no list, since list() writes nothing for no items.
    for (const std::string& warning : warningTexts(answers, plain)) {
      warnings.push_back("Warning: " + m.escaped(warning));
    }
    m.list(text, warnings, false);
  }

  void stepList(const std::vector<std::string>& items,
                const std::optional<design::Stop>& stop) {
    m.list(text, items, true);
    if (stop) m.paragraph(text, stepsLeftOutText(*stop));
  }

  void closure(const ClosureAnswer& answer) {
    m.heading(text, "Closure");
    m.paragraph(text, "The closure of " + m.set(answer.of) + " is " +
                          m.set(answer.closure) + ".");
    if (answer.basis) {
      std::vector<std::string> blocks;
      for (const AttributeSet& block : *answer.basis)
        blocks.push_back(m.set(block));
      m.paragraph(text, "Its dependency basis: " + joined(blocks) + ".");
    }
    // The closure's steps are listed only when both steps and a closure trace were computed.
    if (steps != nullptr && steps->closure) {
      std::vector<std::string> items = {"start from " + m.set(answer.of)};
      for (const design::ClosureStep& step : steps->closure->steps) {
        items.push_back(closureStepText(m, schema.dependencies(), step));
      }
      stepList(items, steps->closure->stop);
    }
    if (witnesses != nullptr) {
      witnessTable(WitnessKind::kClosure, witnesses->closure);
    }
  }

  void keys(const design::KeySet& keys) {
    m.heading(text, "Keys");
    std::vector<std::string> listed;
    for (const AttributeSet& key : keys.keys) listed.push_back(m.set(key));
    // Whether the keys are complete decides the wording; the prime attributes follow either way.
    m.paragraph(text, std::string(keys.complete() ? "The keys: "
                                                  : "The first keys found (not "
                                                    "all): ") +
                          joined(listed) +
                          ". Prime attributes: " + m.set(keys.prime) + ".");
    if (steps != nullptr && steps->keys) {
      std::vector<std::string> items = keyFactTexts(m, keys);
      for (const design::KeyProof& proof : steps->keys->steps) {
        items.push_back(keyProofText(m, proof));
      }
      stepList(items, steps->keys->stop);
    }
  }

  void cover(const std::vector<Dependency>& cover) {
    m.heading(text, "Minimal cover");
    if (steps != nullptr && steps->cover) {
      std::vector<std::string> items;
      for (const design::CoverStep& step : steps->cover->steps) {
        items.push_back(coverStepText(m, step));
      }
      // Steps computed but none taken means the dependencies were minimal already; stepList then
      // writes no list but still the stop, if any.
      if (items.empty()) {
        m.paragraph(text, coverAlreadyMinimalText());
      }
      stepList(items, steps->cover->stop);
    }
    m.paragraph(text, "The cover:");
    m.list(text, dependencies(cover), false);
  }

  std::vector<std::string> dependencies(const std::vector<Dependency>& list) {
    std::vector<std::string> items;
    for (const Dependency& d : list) items.push_back(m.dependency(d));
    return items;
  }

  // `table`: a table of the decomposition, whose dependencies (projected
  // onto it) are part of the answer; the schema's cover has its section.
  // The dependency diagram of a relation decided and small enough to read.
  void diagramOf(const design::NormalFormResult& result, int table) {
    // No diagram for an undecided relation or one wider than kMaxDiagramAttributes.
    if (result.undecided ||
        static_cast<int>(result.attributes.size()) > kMaxDiagramAttributes) {
      return;
    }
    m.picture(text, dependencyDiagram(answers, table));
  }

  void normalForm(const std::string& label,
                  const design::NormalFormResult& result, bool table,
                  const std::vector<std::optional<ShownWitness>>* shown) {
    // An undecided relation gets only this paragraph: no keys, cover or violations.
    if (result.undecided) {
      m.paragraph(text, label + " " + m.set(result.attributes) +
                            ": undecided (" +
                            m.escaped(stopText(*result.undecided)) + ").");
      return;
    }
    std::vector<std::string> keys;
    for (const AttributeSet& key : result.keys.keys) keys.push_back(m.set(key));
    // When the cover search stopped, the keys are given but the dependencies holding in the
    // relation are not.
    if (result.coverStopped) {
      m.paragraph(text, label + " " + m.set(result.attributes) + " is in " +
                            design::formName(result.form) +
                            "; one of its keys: " + joined(keys) +
                            " (the dependencies that hold in it are not "
                            "listed: " +
                            m.escaped(stopText(*result.coverStopped)) + ").");
    } else {
      m.paragraph(text, label + " " + m.set(result.attributes) + " is in " +
                            design::formName(result.form) +
                            "; its keys: " + joined(keys) + ".");
      // Only a table lists its own cover; the schema's has the Minimal cover section.
      if (table) {
        m.paragraph(text, result.cover.empty()
                              ? std::string("No dependency holds in it but "
                                            "the trivial ones.")
                              : "The dependencies that hold in it, as a "
                                "minimal cover: " +
                                    joined(dependencies(result.cover)) + ".");
      }
    }
    std::vector<std::string> items;
    for (const design::Violation& violation : result.violations) {
      std::vector<std::string> forms;
      for (const design::NormalFormName form : violation.violates) {
        forms.emplace_back(design::formName(form));
      }
      std::string item =
          m.dependency(violation.dependency, violation.multivalued) +
          " breaks " + joined(forms);
      // The reason for each violation is added only when steps were computed.
      if (steps != nullptr) {
        item += ": " + violationReasonText(m, violation);
      }
      items.push_back(item + ".");
    }
    m.list(text, items, false);
    // Witnesses pair with violations by index, as far as the shorter list goes.
    for (std::size_t v = 0;
         shown != nullptr && v < shown->size() && v < result.violations.size();
         ++v) {
      witnessTable(result.violations[v].multivalued
                       ? WitnessKind::kMultivaluedRedundancy
                       : WitnessKind::kRedundancy,
                   (*shown)[v]);
    }
  }

  void normalForms(const design::NormalForms& forms) {
    m.heading(text, "Normal forms");
    // The witnesses of the schema, then of each table.
    const auto shown = [&](std::size_t r) {
      return witnesses != nullptr && r < witnesses->normalForms.size()
                 ? &witnesses->normalForms[r]
                 : nullptr;
    };
    diagramOf(forms.schema, -1);
    normalForm("The schema", forms.schema, false, shown(0));
    for (std::size_t t = 0; t < forms.tables.size(); ++t) {
      diagramOf(forms.tables[t], static_cast<int>(t));
      normalForm(tableLabel(t), forms.tables[t], true, shown(t + 1));
    }
  }

  void tableau(const std::vector<std::vector<int>>& rows) {
    std::vector<std::string> header = {"row"};
    // The header covers every attribute of the schema; each cell is the row's symbol spelled for
    // its column.
    for (int a = 0; a < schema.attributeCount(); ++a) {
      header.push_back(m.attribute(a));
    }
    std::vector<std::vector<std::string>> cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::vector<std::string> row = {std::to_string(r)};
      for (std::size_t a = 0; a < rows[r].size(); ++a) {
        row.push_back(m.symbol(rows[r][a], static_cast<int>(a)));
      }
      cells.push_back(std::move(row));
    }
    m.table(text, header, cells);
  }

  void lossless(const design::ChaseResult& result) {
    m.heading(text, "Lossless join");
    if (steps != nullptr && steps->lossless) {
      const design::ChaseSteps& chase = *steps->lossless;
      m.paragraph(text, "The initial tableau: one row per table, " +
                            m.symbol(0, 0) +
                            " where the table has the attribute:");
      tableau(chase.initial);
      std::vector<std::string> items;
      for (const design::ChaseStep& step : chase.moves.steps) {
        items.push_back(chaseStepText(m, chase.dependencies, step));
      }
      if (items.empty()) {
        m.paragraph(text, chaseWithoutStepsText());
      } else {
        m.paragraph(text, "The chase:");
        stepList(items, chase.moves.stop);
        // Drawn too, the tableau after each step, while it stays readable.
        if (schema.attributeCount() <= kMaxDiagramAttributes &&
            chase.initial.size() <= kMaxDiagramRows) {
          m.picture(text, chaseDiagram(schema, chase));
        }
      }
    }
    if (result.compact) {
      // Listed by row, the changed cells of each row in one item.
      m.paragraph(
          text, "The final tableau: " +
                    m.escaped(compactTableauText(result, schema.tables().size(),
                                                 schema.attributeCount())) +
                    ".");
      std::vector<std::string> items;
      // Consecutive cells of one row share an item: cells at row 1 column A, row 1 column C and
      // row 2 column B give "row 1: A …, C …" and "row 2: B …", so a row's cells must come
      // together in `changed`.
      for (std::size_t i = 0; i < result.changed.size(); ++i) {
        const design::ChangedCell& cell = result.changed[i];
        const std::string entry =
            m.attribute(cell.column) + " " + m.symbol(cell.symbol, cell.column);
        if (i == 0 || result.changed[i - 1].row != cell.row) {
          items.push_back("row " + std::to_string(cell.row) + ": " + entry);
        } else {
          items.back() += ", " + entry;
        }
      }
      m.list(text, items, false);
    } else {
      m.paragraph(text, "The final tableau:");
      tableau(result.tableau);
    }
    // An undecided chase gives its reason instead of a verdict.
    if (result.undecided) {
      m.paragraph(text,
                  "Undecided: " + m.escaped(stopText(*result.undecided)) + ".");
    } else {
      m.paragraph(text,
                  result.lossless
                      ? "A row is all distinguished, so the join is lossless."
                      : "No row is all distinguished, so the join is lossy: "
                        "the final tableau is a counterexample.");
    }
    if (witnesses != nullptr && witnesses->lossless) {
      witnessTable(WitnessKind::kLossyJoin, *witnesses->lossless);
    }
  }

  void preservation(
      const std::vector<design::DependencyPreservation>& results) {
    m.heading(text, "Dependency preservation");
    std::vector<std::string> items;
    // `results` is indexed as the schema's dependencies are; the reason a dependency is lost is
    // given only with steps.
    for (std::size_t d = 0; d < results.size(); ++d) {
      const design::DependencyPreservation& result = results[d];
      std::string item = m.dependency(schema.dependencies()[d]) +
                         (result.preserved ? " is preserved" : " is lost");
      if (!result.preserved && steps != nullptr) {
        item += ": " + lostText(m, result);
      }
      items.push_back(item + ".");
    }
    m.list(text, items, false);
    for (std::size_t d = 0;
         witnesses != nullptr && d < witnesses->preservation.size(); ++d) {
      witnessTable(WitnessKind::kLost, witnesses->preservation[d]);
    }
  }

  void synthesis(const SynthesisAnswer& answer) {
    // The 3NF synthesis is headed "3NF synthesis", any other method by its form's name and "
    // decomposition", such as "BCNF decomposition".
    m.heading(text, std::string(answer.method == design::NormalFormName::k3nf
                                    ? "3NF synthesis"
                                    : design::formName(answer.method)) +
                        (answer.method == design::NormalFormName::k3nf
                             ? ""
                             : " decomposition"));
    if (steps != nullptr && steps->synthesis) {
      m.paragraph(text, "From the minimal cover:");
      m.list(text, dependencies(steps->synthesis->cover), false);
      stepList(synthesisStepTexts(m, answer.method, *steps->synthesis),
               std::nullopt);
      // decompositionTree gives no tree for the 3NF synthesis, so only BCNF and 4NF splits are
      // drawn, and only up to kMaxDiagramAttributes attributes.
      if (schema.attributeCount() <= kMaxDiagramAttributes) {
        if (auto tree = decompositionTree(schema, *steps->synthesis)) {
          m.picture(text, *tree);
        }
      }
    }
    std::vector<std::string> tables;
    for (const AttributeSet& table : answer.tables)
      tables.push_back(m.set(table));
    m.paragraph(text, "The tables: " + joined(tables) + ". The join is " +
                          (answer.lossless ? "lossless" : "lossy") + ".");
    std::vector<std::string> lost;
    // `answer.preservation` is indexed as the schema's dependencies are.
    for (std::size_t d = 0; d < answer.preservation.size(); ++d) {
      if (!answer.preservation[d].preserved) {
        lost.push_back(m.dependency(schema.dependencies()[d]));
      }
    }
    m.paragraph(text, lost.empty() ? everyDependencyPreservedText()
                                   : "Lost: " + joined(lost) + ".");
  }

  // Parts without steps do not come into a worked solution.
  void equivalent(const std::vector<design::ImplicationWitness>&, bool) {}
  void checkCover(const std::vector<design::CoverFailure>&, bool) {}
  void checkDecomposition(const design::DecompositionCheck&, bool) {}
  void convert(const ConvertAnswer&) {}
  void armstrong(const design::ArmstrongRelation&) {}
  void checkData(const CheckDataAnswer&, bool) {}

 private:
  // Passed to warningTexts to leave names as they are; the whole warning is escaped afterwards.
  static std::string plain(const std::string& name) { return name; }

  std::string joined(const std::vector<std::string>& items) const {
    // An empty list reads "none".
    if (items.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
      text += (i > 0 ? ", " : "") + items[i];
    }
    return text;
  }

  const Answers& answers;
  const design::Schema& schema;
  const Markup& m;
  const AnswerSteps* steps;
  const AnswerWitnesses* witnesses;
};

}  // namespace

// Backslash becomes \textbackslash{}, the other TeX specials get a backslash, and ^ and ~ become
// accents over an empty group: "a_b,c" gives "a\_b,\allowbreak{}c".
std::string latexEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\textbackslash{}";
        break;
      case '{':
      case '}':
      case '$':
      case '&':
      case '#':
      case '_':
      case '%':
        escaped += '\\';
        escaped += c;
        break;
      case ',':
        // Names listed with commas alone may break there.
        escaped += ",\\allowbreak{}";
        break;
      case '^':
        escaped += "\\^{}";
        break;
      case '~':
        escaped += "\\~{}";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Only these four characters are replaced, each by its entity.
std::string xmlEscaped(const std::string& text) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      default: result += c;
    }
  }
  return result;
}

namespace {

std::unique_ptr<Markup> markupFor(const design::Schema& schema,
                                  DocumentFormat format) {
  // Every format other than LaTeX gets Markdown.
  if (format == DocumentFormat::kLatex) return std::make_unique<Latex>(schema);
  return std::make_unique<Markdown>(schema);
}

// What an exercise of the sheet asks, by the parts its answers hold.
std::vector<std::string> questionsOf(const Answers& answers,
                                     const Markup& m) {
  // The closure question appears only when the answers hold a closure, and the questions on the
  // join and preservation only when tables were given.
  std::vector<std::string> asked;
  if (answers.closure) {
    asked.push_back("Find the closure of " + m.set(answers.closure->of) + ".");
  }
  asked.push_back("Find every candidate key.");
  asked.push_back("Find a minimal cover of the dependencies.");
  asked.push_back("Find the highest normal form of the relation" +
                  std::string(answers.schema.tablesGiven()
                                  ? " and of each table."
                                  : "."));
  if (answers.schema.tablesGiven()) {
    asked.push_back("Is the join of the tables lossless?");
    asked.push_back("Which dependencies do the tables preserve?");
  }
  return asked;
}

}  // namespace

void writeDocument(std::ostream& out, const Answers& answers,
                   DocumentFormat format) {
  // The Markup is owned here and lives until the text is written out.
  const std::unique_ptr<Markup> markup = markupFor(answers.schema, format);
  Writer writer(answers, *markup);
  writer.write();
  out << writer.text;
}

void writeExerciseSheet(std::ostream& out, const std::string& title,
                        const std::vector<const Answers*>& variants,
                        DocumentFormat format) {
  // The frame's Markup writes only the title, the headings and the end, which need no attribute
  // names, so an empty schema serves it.
  const design::Schema none;
  const std::unique_ptr<Markup> frame = markupFor(none, format);
  std::string text;
  frame->begin(text, frame->escaped(title));
  // Each variant gets its own Markup, since names are spelled from its own schema; only the
  // summary and the questions go here, with exercises numbered from 1.
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const std::unique_ptr<Markup> m = markupFor(variants[v]->schema, format);
    Writer writer(*variants[v], *m);
    m->heading(writer.text, "Exercise " + std::to_string(v + 1));
    writer.summary();
    m->list(writer.text, questionsOf(*variants[v], *m), true);
    text += writer.text;
  }
  frame->heading(text, "Answer key");
  for (std::size_t v = 0; v < variants.size(); ++v) {
    const std::unique_ptr<Markup> m = markupFor(variants[v]->schema, format);
    // A second Writer per variant writes the answers through forEachPart rather than write(), so
    // the document is begun and ended once, by the frame.
    Writer writer(*variants[v], *m);
    m->heading(writer.text, "Exercise " + std::to_string(v + 1) + ": answers");
    forEachPart(*variants[v], writer);
    text += writer.text;
  }
  // For LaTeX this folds the long lines of the whole sheet at once.
  frame->end(text);
  out << text;
}

}  // namespace fdtools::report
