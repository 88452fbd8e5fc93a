/*
 * Writes the answers of one fdtools run to a stream as plain text, one labelled line per fact.
 * writeText builds a Writer over the answers' schema, table names, brief flag and the optional
 * steps and witnesses. It writes how the input was read and a summary of the schema, then passes
 * the writer to forEachPart, which calls the section methods. Every line goes through a Buffer
 * that collects text in one string and writes it out in pieces of about a megabyte; the rest is
 * written when the Buffer is destroyed at the end of writeText. Sets are names in braces, and an
 * empty name shows as two single quotes.
 */
#include "report/TextWriter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "report/Wording.h"

namespace fdtools::report {
namespace {

using design::AttributeSet;
using design::Dependency;

// A set as it is written: names in braces, separated by commas.
struct SetText {
  // Holds references only, so it must be written at once, within the expression that made it,
  // while the schema and set still live.
  const design::Schema& schema;
  const AttributeSet& set;
};

// `multivalued` picks the arrow: " ->> " when set, " -> " otherwise.
struct DependencyText {
  const design::Schema& schema;
  const Dependency& dependency;
  bool multivalued = false;
};

// The empty name would vanish between two commas.
std::string visibleName(const std::string& name) {
  // Any other name, even one of spaces, is written as it is.
  return name.empty() ? std::string("''") : name;
}

// Names of the data's columns as a set: "{A,B}".
std::string columnSet(const std::vector<std::string>& names) {
  // Takes names of data columns, not attribute ids, so it cannot use SetText. Example: {"A", ""}
  // gives "{A,''}", and no names give "{}".
  std::string text = "{";
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) text += ',';
    text += visibleName(names[k]);
  }
  return text + "}";
}

// Cells of data in a row, apart: "Ann | 10 | ''".
std::string cells(const std::vector<std::string>& values) {
  // Example: {"Ann", "10", ""} gives "Ann | 10 | ''"; no values give an empty string.
  std::string text;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) text += " | ";
    text += visibleName(values[k]);
  }
  return text;
}

// Appends to one string and hands it to the stream in large pieces: a
// report can run to many megabytes of short lines.
class Buffer {
 public:
  // The stream must outlive the Buffer, since the destructor still writes to it.
  explicit Buffer(std::ostream& stream) : stream(stream) {}
  // Text left below the drain size reaches the stream only here.
  ~Buffer() { drain(); }

  Buffer& operator<<(const std::string& text) {
    text_ += text;
    // Only the string and set overloads check the size. Appends of a char or a C string never
    // drain, so the string can grow past kDrainSize by one append until the next check.
    if (text_.size() >= kDrainSize) drain();
    return *this;
  }
  Buffer& operator<<(const char* text) {
    text_ += text;
    return *this;
  }
  Buffer& operator<<(char c) {
    text_ += c;
    return *this;
  }
  Buffer& operator<<(const SetText& text) {
    text_ += '{';
    const char* separator = "";
    // Walks the members in the order first/next give, until next returns a negative id.
    for (int id = text.set.first(); id >= 0; id = text.set.next(id)) {
      // The separator is empty before the first name and a comma after, so {A,B} has no trailing
      // comma and an empty set gives "{}".
      text_ += separator;
      text_ += visibleName(text.schema.name(id));
      separator = ",";
    }
    text_ += '}';
    if (text_.size() >= kDrainSize) drain();
    return *this;
  }
  Buffer& operator<<(const DependencyText& text) {
    // Goes through the SetText overload so that each side can trigger a drain.
    return *this << SetText{text.schema, text.dependency.left}
                 << (text.multivalued ? " ->> " : " -> ")
                 << SetText{text.schema, text.dependency.right};
  }
  // Numbers become text and go through the string overload. Without the int overload below, an int
  // argument would be ambiguous between std::size_t and char.
  Buffer& operator<<(std::size_t number) {
    return *this << std::to_string(number);
  }
  Buffer& operator<<(int number) { return *this << std::to_string(number); }

  // One write call for all held text, then the string is emptied. The stream itself is not flushed
  // here.
  void drain() {
    stream.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  // 1 << 20 is 1,048,576 bytes.
  static constexpr std::size_t kDrainSize = 1 << 20;
  std::ostream& stream;
  std::string text_;
};

// Each public method writes one section. schema and tableNames are held by reference and must
// outlive the Writer; steps and witnesses are null when not asked for.
class Writer {
 public:
  Writer(std::ostream& stream, const design::Schema& schema,
         const std::vector<std::string>& tableNames, bool brief,
         const AnswerSteps* steps, const AnswerWitnesses* witnesses)
      : out(stream),
        schema(schema),
        tableNames(tableNames),
        brief(brief),
        steps(steps),
        witnesses(witnesses),
        spell(schema) {}

  // The rows of `rows`, each line started by `prefix`: what they show,
  // their columns, each row, and a lossy join's joined row.
  void witness(const std::string& prefix, WitnessKind kind,
               const design::Witness& rows,
               const design::Dependency& dependency = {}) {
    // The description line comes first, then the columns, then each row.
    out << prefix << "witness: " << witnessText(spell, kind, dependency)
        << "\n";
    // The columns become an AttributeSet so they print like any other set. The cells below follow
    // rows.columns as given.
    AttributeSet columns(schema.attributeCount());
    for (const int c : rows.columns) columns.insert(c);
    out << prefix << "witness columns: " << set(columns) << "\n";
    // Cell c is named by rows.columns[c], so no row may have more cells than rows.columns has
    // entries.
    const auto values = [&](const std::vector<int>& row) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        out << ' '
            << visibleName(witnessValue(schema.name(rows.columns[c]), row[c]));
      }
      out << "\n";
    };
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
      out << prefix << "witness row " << r << ":";
      values(rows.rows[r]);
    }
    // An empty joinedRow writes no line at all.
    if (!rows.joinedRow.empty()) {
      out << prefix << "witness joined row:";
      values(rows.joinedRow);
    }
  }
  void witness(const std::string& prefix, WitnessKind kind,
               const std::optional<ShownWitness>& shown) {
    // Writes nothing when no witness is shown.
    if (shown) witness(prefix, kind, shown->rows, shown->dependency);
  }

  // "step 0: ..." lines, then a note when some were left out.
  void stepLines(const std::vector<std::string>& texts,
                 const std::optional<design::Stop>& stop = std::nullopt) {
    // Steps are numbered from 0. When a stop is set, its note follows the last step to say the
    // list was cut short.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      out << "step " << i << ": " << texts[i] << "\n";
    }
    if (stop) out << stepsLeftOutText(*stop) << "\n";
  }

  // "table 2", or the table's own name when the input gave one.
  std::string tableLabel(std::size_t t) const {
    // Names cover only the leading tables. Example: with two names given, tableLabel(1) is the
    // second name and tableLabel(2) is "table 2".
    return t < tableNames.size() ? tableNames[t] : "table " + std::to_string(t);
  }

  SetText set(const AttributeSet& attributes) const {
    return {schema, attributes};
  }

  DependencyText dependency(const Dependency& d,
                            bool multivalued = false) const {
    return {schema, d, multivalued};
  }

  static const char* yesNo(bool value) { return value ? "yes" : "no"; }

  // The blank line before each heading separates the sections.
  void heading(const char* title) { out << "\n== " << title << " ==\n"; }

  void summary(const std::vector<std::string>& warnings) {
    // Dependencies and multivalued dependencies are numbered by position from 0. The preserve,
    // synthesis and check-data sections index schema.dependencies() by the same positions.
    out << "attributes: " << set(schema.allAttributes()) << "\n";
    for (std::size_t t = 0; t < schema.tables().size(); ++t) {
      out << tableLabel(t) << ": " << set(schema.tables()[t]) << "\n";
    }
    for (std::size_t d = 0; d < schema.dependencies().size(); ++d) {
      out << "dependency " << d << ": " << dependency(schema.dependencies()[d])
          << "\n";
    }
    for (std::size_t d = 0; d < schema.multivalued().size(); ++d) {
      out << "multivalued dependency " << d << ": "
          << dependency(schema.multivalued()[d], true) << "\n";
    }
    for (const std::string& warning : warnings) {
      out << "warning: " << warning << "\n";
    }
  }

  void closure(const ClosureAnswer& answer) {
    heading("closure");
    out << "of: " << set(answer.of) << "\n";
    out << "closure: " << set(answer.closure) << "\n";
    // The dependency basis is written only when the answer carries one, with all its blocks on one
    // line.
    if (answer.basis) {
      out << "dependency basis:";
      for (const AttributeSet& block : *answer.basis) out << " " << set(block);
      out << "\n";
    }
    // Steps need both the request for steps and this answer's own step list.
    if (steps != nullptr && steps->closure) {
      std::vector<std::string> texts;
      for (const design::ClosureStep& step : steps->closure->steps) {
        texts.push_back(closureStepText(spell, schema.dependencies(), step));
      }
      stepLines(texts, steps->closure->stop);
    }
    if (witnesses != nullptr) {
      witness("", WitnessKind::kClosure, witnesses->closure);
    }
  }

  void keys(const design::KeySet& keys) {
    heading("keys");
    for (std::size_t k = 0; k < keys.keys.size(); ++k) {
      out << "key " << k << ": " << set(keys.keys[k]) << "\n";
    }
    // When enumeration stopped early, the reason follows on the same line.
    out << "complete: " << yesNo(keys.complete());
    if (keys.stop) out << " (stopped by " << keyLimitText(*keys.stop) << ")";
    out << "\n";
    out << "prime: " << set(keys.prime) << "\n";
    if (steps != nullptr && steps->keys) {
      // Key facts come first, then one proof per step, all numbered together by stepLines.
      std::vector<std::string> texts = keyFactTexts(spell, keys);
      for (const design::KeyProof& proof : steps->keys->steps) {
        texts.push_back(keyProofText(spell, proof));
      }
      stepLines(texts, steps->keys->stop);
    }
  }

  void cover(const std::vector<Dependency>& cover) {
    heading("cover");
    for (std::size_t d = 0; d < cover.size(); ++d) {
      out << "cover " << d << ": " << dependency(cover[d]) << "\n";
    }
    if (steps != nullptr && steps->cover) {
      std::vector<std::string> texts;
      for (const design::CoverStep& step : steps->cover->steps) {
        texts.push_back(coverStepText(spell, step));
      }
      stepLines(texts, steps->cover->stop);
    }
  }

  void normalForm(const std::string& label,
                  const design::NormalFormResult& result,
                  const std::vector<std::optional<ShownWitness>>* shown) {
    out << label << ": " << set(result.attributes) << "\n";
    // An undecided result gets only its attribute line and the reason. Form, keys, cover and
    // violations are skipped.
    if (result.undecided) {
      out << label << " undecided: " << stopText(*result.undecided) << "\n";
      return;
    }
    out << label << " form: " << design::formName(result.form) << "\n";
    // brief hides the keys and the cover but never the form or the violations.
    for (std::size_t k = 0; !brief && k < result.keys.keys.size(); ++k) {
      out << label << " key " << k << ": " << set(result.keys.keys[k]) << "\n";
    }
    // Dereferences keys.stop, so an incomplete key set must come with a stop reason.
    if (!brief && !result.keys.complete()) {
      out << label << " keys: not all listed (key enumeration stopped by "
          << keyLimitText(*result.keys.stop)
          << "; the form is decided without them)\n";
    }
    if (!brief && result.coverStopped) {
      out << label << " cover: not listed (" << stopText(*result.coverStopped)
          << "; the form is decided without it)\n";
    }
    for (std::size_t d = 0; !brief && d < result.cover.size(); ++d) {
      out << label << " cover " << d << ": " << dependency(result.cover[d])
          << "\n";
    }
    for (const design::Violation& violation : result.violations) {
      out << label << " violation: "
          << dependency(violation.dependency, violation.multivalued)
          << " breaks";
      for (const design::NormalFormName form : violation.violates) {
        out << " " << design::formName(form);
      }
      out << "\n";
      if (steps != nullptr) {
        out << label << " reason: " << violationReasonText(spell, violation)
            << "\n";
      }
      // The violation's position comes from its address, since the range-for has no counter.
      // Violation v pairs with (*shown)[v], and violations past the end of a shorter list get no
      // witness.
      const std::size_t v =
          static_cast<std::size_t>(&violation - result.violations.data());
      if (shown != nullptr && v < shown->size()) {
        witness(label + " ",
                violation.multivalued ? WitnessKind::kMultivaluedRedundancy
                                      : WitnessKind::kRedundancy,
                (*shown)[v]);
      }
    }
  }

  void normalForms(const design::NormalForms& forms) {
    heading("normal forms");
    // The witnesses of the schema, then of each table.
    const auto shown = [&](std::size_t r) {
      // Entry 0 holds the schema's witnesses and table t uses entry t + 1. Example: table 2 uses
      // normalForms[3]. A missing entry gives nullptr, so no witnesses are written.
      return witnesses != nullptr && r < witnesses->normalForms.size()
                 ? &witnesses->normalForms[r]
                 : nullptr;
    };
    normalForm("schema", forms.schema, shown(0));
    for (std::size_t t = 0; t < forms.tables.size(); ++t) {
      normalForm(tableLabel(t), forms.tables[t], shown(t + 1));
    }
  }

  void lossless(const design::ChaseResult& result) {
    heading("lossless");
    if (result.undecided) {
      out << "lossless: undecided (" << stopText(*result.undecided) << ")\n";
    } else {
      out << "lossless: " << yesNo(result.lossless) << "\n";
    }
    // The note is written whether or not the result was decided.
    if (result.outgrown) {
      out << "(the chase outgrew its limits; the tables join losslessly pair "
             "by pair, each on a shared part that multidetermines one side; "
             "their rows:)\n";
    }
    if (steps != nullptr && steps->lossless) {
      const design::ChaseSteps& chase = *steps->lossless;
      // Each initial cell is spelled together with its column index a.
      for (std::size_t r = 0; r < chase.initial.size(); ++r) {
        out << "initial row " << r << ":";
        for (std::size_t a = 0; a < chase.initial[r].size(); ++a) {
          out << ' ' << spell.symbol(chase.initial[r][a], static_cast<int>(a));
        }
        out << "\n";
      }
      std::vector<std::string> texts;
      for (const design::ChaseStep& step : chase.moves.steps) {
        texts.push_back(chaseStepText(spell, chase.dependencies, step));
      }
      stepLines(texts, chase.moves.stop);
    }
    // The final tableau is written whether or not steps were asked.
    tableau(result);
    if (witnesses != nullptr && witnesses->lossless) {
      witness("", WitnessKind::kLossyJoin, *witnesses->lossless);
    }
  }

  void tableau(const design::ChaseResult& result) {
    out << "columns: " << set(schema.allAttributes()) << "\n";
    // A compact result lists only the changed cells, not every row.
    if (result.compact) {
      compactTableau(result);
      return;
    }
    for (std::size_t r = 0; r < result.tableau.size(); ++r) {
      // Rows beyond the tables' are those that MVDs added.
      out << "row " << r << (r < schema.tables().size() ? ":" : " (added):");
      bool distinguished = true;
      for (const int symbol : result.tableau[r]) {
        out << ' ' << chaseCell(symbol);
        // Symbol 0 is the distinguished one, and only a row of all zeros is flagged.
        distinguished = distinguished && symbol == 0;
      }
      out << (distinguished ? "  (all distinguished)" : "") << "\n";
    }
  }

  // One line per row with a changed cell, its cells as "column symbol".
  void compactTableau(const design::ChaseResult& result) {
    out << "("
        << compactTableauText(result, schema.tables().size(),
                              schema.attributeCount())
        << ")\n";
    for (std::size_t i = 0; i < result.changed.size(); ++i) {
      const design::ChangedCell& cell = result.changed[i];
      // A row's cells share one line only while they are adjacent in `changed`. Example: rows 1,
      // 1, 2 give "row 1 changed: A x, B y" and then a separate "row 2 changed: ..." line.
      const bool first = i == 0 || result.changed[i - 1].row != cell.row;
      out << (first ? "row " + std::to_string(cell.row) + " changed: " : ", ")
          << spell.attribute(cell.column) << ' ' << chaseCell(cell.symbol);
      if (i + 1 == result.changed.size() ||
          result.changed[i + 1].row != cell.row) {
        out << "\n";
      }
    }
    out << "rows all distinguished: ";
    if (result.distinguishedRows.empty()) out << "none";
    for (std::size_t i = 0; i < result.distinguishedRows.size(); ++i) {
      out << (i > 0 ? ", " : "") << result.distinguishedRows[i];
    }
    out << "\n";
  }

  void preservation(
      const std::vector<design::DependencyPreservation>& results) {
    heading("preserve");
    out << "preserved: " << yesNo(allPreserved(results)) << "\n";
    // Only the first `traced` dependencies carry passes. The note gives the limit on traced names
    // when some were left out.
    const std::size_t traced = tracedCount(results);
    if (!brief && traced < results.size()) {
      out << "passes: shown for the first " << traced
          << " dependencies (the limit of " << design::kPreservationTraceNames
          << " names in all)\n";
    }
    for (std::size_t d = 0; d < results.size(); ++d) {
      const design::DependencyPreservation& result = results[d];
      // results is indexed like schema.dependencies(), so d must be in range for both.
      out << "dependency " << d << ": " << dependency(schema.dependencies()[d])
          << (result.preserved ? " preserved" : " lost") << "\n";
      // Passes are indented two spaces under their dependency, and brief hides them.
      if (!brief && result.traced) {
        for (const design::PreservationStep& step : result.steps) {
          out << "  pass " << step.pass << ", " << tableLabel(step.table)
              << " adds " << set(step.added) << "\n";
        }
        out << "  reached: " << set(result.reached) << "\n";
      }
      if (!result.preserved) {
        out << "  missing: " << set(result.missing) << "\n";
        // The reason needs steps, and the witness needs witnesses.
        if (steps != nullptr)
          out << "  why: " << lostText(spell, result) << "\n";
        if (witnesses != nullptr && d < witnesses->preservation.size()) {
          witness("  ", WitnessKind::kLost, witnesses->preservation[d]);
        }
      }
    }
  }

  void synthesis(const SynthesisAnswer& answer) {
    heading("synthesis");
    out << "method: " << design::formName(answer.method) << "\n";
    if (steps != nullptr && steps->synthesis) {
      const design::SynthesisSteps& made = *steps->synthesis;
      for (std::size_t d = 0; d < made.cover.size(); ++d) {
        out << "cover " << d << ": " << dependency(made.cover[d]) << "\n";
      }
      // The cover and the steps come before the tables they produce.
      stepLines(synthesisStepTexts(spell, answer.method, made));
    }
    for (std::size_t t = 0; t < answer.tables.size(); ++t) {
      // These tables are the synthesis result, so they are labelled "table t" rather than with the
      // input's table names.
      out << "table " << t << ": " << set(answer.tables[t]) << "\n";
    }
    out << "lossless: " << yesNo(answer.lossless) << "\n";
    out << "preserved: " << yesNo(allPreserved(answer.preservation)) << "\n";
    for (std::size_t d = 0; d < answer.preservation.size(); ++d) {
      // Only lost dependencies get a line, numbered as in the summary.
      if (answer.preservation[d].preserved) continue;
      out << "lost: dependency " << d << ": "
          << dependency(schema.dependencies()[d]) << "\n";
    }
  }

  // "dependency 3 of file 2": which file the dependency is in.
  void fromFile(design::FileSide from, int index) {
    // FileSide is written as its integer. No line end is added, so callers finish the line.
    out << "dependency " << index << " of file " << static_cast<int>(from)
        << ": " << dependency(dependencyOf(schema, from, index));
  }

  void equivalent(const std::vector<design::ImplicationWitness>& witnesses,
                  bool ok) {
    heading("equivalent");
    out << "equivalent: " << yesNo(ok) << "\n";
    for (std::size_t i = 0; i < witnesses.size(); ++i) {
      out << "not implied by the other file: ";
      fromFile(witnesses[i].from, witnesses[i].index);
      out << "\n";
      // `this->` is needed because the parameter `witnesses` hides the member.
      if (this->witnesses != nullptr &&
          i < this->witnesses->equivalent.size()) {
        witness("  ", WitnessKind::kNotImplied, this->witnesses->equivalent[i]);
      }
    }
  }

  void checkCover(const std::vector<design::CoverFailure>& failures, bool ok) {
    heading("check cover");
    out << "minimal cover: " << yesNo(ok) << "\n";
    for (std::size_t f = 0; f < failures.size(); ++f) {
      const design::CoverFailure& failure = failures[f];
      out << "fails " << design::propertyName(failure.property) << ": ";
      fromFile(failure.from, failure.index);
      // A negative attribute means the failure names no attribute.
      if (failure.attribute >= 0) {
        out << ", attribute " << visibleName(schema.name(failure.attribute));
      }
      out << "\n";
      if (witnesses != nullptr && f < witnesses->checkCover.size()) {
        witness("  ", WitnessKind::kNotImplied, witnesses->checkCover[f]);
      }
    }
  }

  void checkDecomposition(const design::DecompositionCheck& check, bool ok) {
    heading("check decomposition");
    out << "ok: " << yesNo(ok) << "\n";
    for (std::size_t f = 0; f < check.failures.size(); ++f) {
      const design::DecompositionFailure& failure = check.failures[f];
      out << "fails " << design::propertyName(failure.property);
      switch (failure.property) {
        case design::DecompositionProperty::kLossless:
          // A lossless failure is followed by the whole chase tableau of check.chase.
          out << ": no row of the chase is all distinguished\n";
          tableau(check.chase);
          if (witnesses != nullptr && witnesses->checkDecompositionLossless) {
            witness("  ", WitnessKind::kLossyJoin,
                    *witnesses->checkDecompositionLossless);
          }
          break;
        case design::DecompositionProperty::kPreserving:
          // Here failure.index is the dependency's number.
          out << ": dependency " << failure.index << ": "
              << dependency(failure.dependency) << ", missing "
              << set(failure.missing) << "\n";
          if (witnesses != nullptr &&
              f < witnesses->checkDecomposition.size()) {
            witness("  ", WitnessKind::kLost, witnesses->checkDecomposition[f]);
          }
          break;
        case design::DecompositionProperty::k3nf:
        case design::DecompositionProperty::kBcnf:
        case design::DecompositionProperty::k4nf:
          // failure.table indexes both the table labels and schema.tables().
          out << ": " << tableLabel(failure.table) << " "
              << set(schema.tables()[failure.table]) << ": "
              << dependency(failure.dependency, failure.multivalued) << "\n";
          if (witnesses != nullptr &&
              f < witnesses->checkDecomposition.size()) {
            witness("  ", WitnessKind::kRedundancy,
                    witnesses->checkDecomposition[f]);
          }
          break;
      }
    }
  }

  void convert(const ConvertAnswer& answer) {
    heading("convert");
    out << "to: " << (answer.exercise ? "exercise notation" : "strict format")
        << "\n";
    // The converted text is written as it is, with no newline added.
    out << answer.text;
  }

  void armstrong(const design::ArmstrongRelation& relation) {
    heading("armstrong");
    out << "columns: " << set(schema.allAttributes()) << "\n";
    // Cell c of each row belongs to the schema's attribute c.
    for (std::size_t r = 0; r < relation.relation.rows.size(); ++r) {
      out << "row " << r << ":";
      const std::vector<int>& row = relation.relation.rows[r];
      for (std::size_t c = 0; c < row.size(); ++c) {
        out << ' '
            << visibleName(
                   witnessValue(schema.name(static_cast<int>(c)), row[c]));
      }
      out << "\n";
    }
    out << "size: " << armstrongSizeText(relation) << "\n";
  }

  void checkData(const CheckDataAnswer& answer, bool ok) {
    heading("check data");
    const notation::DataTable& table = answer.table;
    out << "data: " << dataReadingText(answer.table) << "\n";
    out << "columns: " << columnSet(table.columns) << "\n";
    out << "empty cells: " << emptyCellsText(answer.nullDistinct) << "\n";
    out << "every dependency holds: " << yesNo(ok) << "\n";
    for (const DataDependencyAnswer& checked : answer.dependencies) {
      // The index refers to the multivalued list or the plain list, depending on the flag.
      const design::Dependency& shown =
          checked.multivalued ? schema.multivalued()[checked.index]
                              : schema.dependencies()[checked.index];
      out << (checked.multivalued ? "multivalued dependency " : "dependency ")
          << checked.index << ": " << dependency(shown, checked.multivalued);
      if (checked.result.holds) {
        out << ": holds\n";
        continue;
      }
      out << ": fails: " << dataFailureText(spell, checked) << "\n";
      // shownColumns holds data column indices, and only these columns are printed for the
      // failure.
      const std::vector<int>& columns = checked.shownColumns;
      std::vector<std::string> names;
      for (const int c : columns) names.push_back(table.columns[c]);
      out << "  columns: " << cells(names) << "\n";
      // Rows are stored from 0 but printed from 1. Example: r = 0 prints "row 1".
      for (const std::size_t r : checked.result.rows) {
        std::vector<std::string> values;
        for (const int c : columns) {
          values.push_back(table.cell(c, r));
        }
        out << "  row " << (r + 1) << ": " << cells(values) << "\n";
      }
      // missingRow holds one value index per shown column, turned into text by table.value.
      if (!checked.result.missingRow.empty()) {
        std::vector<std::string> values;
        for (std::size_t k = 0; k < columns.size(); ++k) {
          values.push_back(
              table.value(columns[k], checked.result.missingRow[k]));
        }
        out << "  missing row: " << cells(values) << "\n";
      }
    }
    const design::DataKeys& keys = answer.keys;
    // Two duplicate rows mean no key can exist, so the section ends before any keys are listed.
    if (keys.duplicate) {
      out << "keys: none: "
          << duplicateRowsText(keys.duplicate->first, keys.duplicate->second)
          << "\n";
      return;
    }
    for (std::size_t k = 0; k < keys.keys.size(); ++k) {
      std::vector<std::string> names;
      for (const int c : keys.keys[k].ids()) names.push_back(table.columns[c]);
      out << "key " << k << ": " << columnSet(names) << "\n";
    }
    // The keys count as complete exactly when no stop is set.
    out << "keys complete: " << yesNo(!keys.stop);
    if (keys.stop) out << " (" << stopText(*keys.stop) << ")";
    out << "\n";
  }

  void readAs(const std::string& description) {
    out << "read as: " << description << "\n";
  }

 private:
  Buffer out;
  const design::Schema& schema;
  const std::vector<std::string>& tableNames;
  bool brief;
  const AnswerSteps* steps;
  const AnswerWitnesses* witnesses;
  PlainSpelling spell;
};

}  // namespace

void writeText(std::ostream& out, const Answers& answers) {
  // Absent steps or witnesses are passed as null pointers. The Writer's Buffer drains its
  // remaining text when writer goes out of scope at the end of this function.
  Writer writer(out, answers.schema, answers.tableNames, answers.brief,
                answers.steps ? &*answers.steps : nullptr,
                answers.witnesses ? &*answers.witnesses : nullptr);
  // Order of output: how the input was read, then the summary, then each part's section.
  writer.readAs(readingDescription(answers));
  // visibleName is passed so that warnings spell an empty name as ''.
  writer.summary(warningTexts(answers, visibleName));
  forEachPart(answers, writer);
}

}  // namespace fdtools::report
