// Every sentence that fdtools shows, composed here and nowhere else: the
// steps of a worked solution, one sentence per step, the reasons, the
// warnings and how the input was read. The formats that people read (text,
// LaTeX, Markdown) differ only in how a Spelling spells a set, a
// dependency or a chase symbol; JSON carries the plain sentences as
// "text", and the page and the Python package show those.
#ifndef REPORT_WORDING_H_
#define REPORT_WORDING_H_

#include <string>
#include <vector>

#include "design/AttributeSet.h"
#include "design/Chase.h"
#include "design/ClosureIndex.h"
#include "design/Cover.h"
#include "design/Keys.h"
#include "design/NormalForm.h"
#include "design/Preservation.h"
#include "design/Schema.h"
#include "design/Synthesis.h"
#include "report/Pipeline.h"

namespace fdtools::report {

class Spelling {
 public:
  explicit Spelling(const design::Schema& schema) : schema_(schema) {}
  virtual ~Spelling() = default;

  virtual std::string set(const design::AttributeSet& set) const = 0;
  virtual std::string attribute(int id) const = 0;
  virtual std::string dependency(const design::Dependency& dependency,
                                 bool multivalued = false) const = 0;
  // A chase symbol in `column`: the distinguished a, or the unknown that
  // started in a row, named by that row and the column.
  virtual std::string symbol(int symbol, int column) const = 0;

  const design::Schema& schema() const { return schema_; }

 private:
  const design::Schema& schema_;
};

// Sets as "{A,B}", dependencies as "{A} -> {B}", unknowns as "b0,A": the
// text report's own notation, names as their bytes ('' for the empty one).
class PlainSpelling : public Spelling {
 public:
  using Spelling::Spelling;
  std::string set(const design::AttributeSet& set) const override;
  std::string attribute(int id) const override;
  std::string dependency(const design::Dependency& dependency,
                         bool multivalued = false) const override;
  std::string symbol(int symbol, int column) const override;
};

// What a witness instance shows.
enum class WitnessKind {
  // The final tableau of a lossy join, and the row the join adds.
  kLossyJoin,
  // Two rows that satisfy the other set and break a dependency of this one.
  kNotImplied,
  // Two rows each table keeps legally, whose join breaks a dependency.
  kLost,
  // Two rows of a relation that repeat what a violation lets them repeat.
  kRedundancy,
  // The rows an MVD that breaks 4NF makes a relation repeat.
  kMultivaluedRedundancy,
  // Two rows that agree on a set and on nothing outside its closure.
  kClosure,
  // A relation that satisfies exactly what the dependencies imply.
  kArmstrong,
};

// The value `value` (0, 1, ...) of the column `name`, as witnesses show
// it: a1, a2 for a column named by one letter, else the name and a number
// (Dept1, Dept2).
std::string witnessValue(const std::string& name, int value);

// What a witness of `kind` shows, about `dependency` (for kClosure, the
// given attributes and those outside their closure; unused for
// kLossyJoin), in words.
std::string witnessText(const Spelling& spell, WitnessKind kind,
                        const design::Dependency& dependency);

// The size of an Armstrong relation against the fewest rows any has.
std::string armstrongSizeText(const design::ArmstrongRelation& relation);

// How a table of data was read: its format (CSV and its separator, or a
// table of tablejoin's format), its encoding, its size, and what was
// dropped or skipped.
std::string dataReadingText(const notation::DataTable& table);

// Which empty cells equal each other in the data.
std::string emptyCellsText(bool nullDistinct);

// What the rows that break a dependency in the data show: "rows 2 and 4
// agree on {B} but not on {C}"; rows count from 1.
std::string dataFailureText(const Spelling& spell,
                            const DataDependencyAnswer& checked);

// Why the data has no key: two of its rows are equal.
std::string duplicateRowsText(std::size_t first, std::size_t second);

// A chase symbol as the tableau writes it: "a", or "b0" for the unknown
// that started in row 0 (a Spelling adds the column).
std::string chaseCell(int symbol);

// Whether every one of `results` is preserved.
bool allPreserved(const std::vector<design::DependencyPreservation>& results);

// "A, B and C".
std::string listedInWords(const std::vector<std::string>& items);

// `dependencies` is the list the closure ran under.
std::string closureStepText(const Spelling& spell,
                            const std::vector<design::Dependency>& dependencies,
                            const design::ClosureStep& step);
std::string coverStepText(const Spelling& spell, const design::CoverStep& step);
// The attributes in every key and in none, in two sentences.
std::vector<std::string> keyFactTexts(const Spelling& spell,
                                      const design::KeySet& keys);
std::string keyProofText(const Spelling& spell, const design::KeyProof& proof);
std::string violationReasonText(const Spelling& spell,
                                const design::Violation& violation);
// `dependencies` is the list chased with.
std::string chaseStepText(const Spelling& spell,
                          const std::vector<design::Dependency>& dependencies,
                          const design::ChaseStep& step);
// How many of `results`, from the first, have their passes recorded.
std::size_t tracedCount(
    const std::vector<design::DependencyPreservation>& results);
// Why a lost dependency is lost.
std::string lostText(const Spelling& spell,
                     const design::DependencyPreservation& result);
// Where the decomposition starts from.
std::string synthesisCoverText(const Spelling& spell,
                               const std::vector<design::Dependency>& cover);
// How a decomposition was made, one sentence per step, in order: the
// tables made, the nodes split or left, the tables removed, then the key
// added or the table that holds one.
std::vector<std::string> synthesisStepTexts(
    const Spelling& spell, design::NormalFormName method,
    const design::SynthesisSteps& steps);
// What a compact tableau (one kept by its changed cells) stands for.
std::string compactTableauText(const design::ChaseResult& result,
                               std::size_t rows, int columns);
// Said where there is nothing to list: no move makes the dependencies a
// minimal cover; no dependency is lost.
std::string coverAlreadyMinimalText();
// No dependency applies to the initial tableau.
std::string chaseWithoutStepsText();
std::string everyDependencyPreservedText();
// Where the steps of a list were cut, in parentheses.
std::string stepsLeftOutText(const design::Stop& stop);

// A worked solution's title: `given` (--title) as it stands, else named
// after the exercise's relation, else after its file.
std::string documentTitle(const std::string& given, const std::string& relation,
                          const std::string& source);

// How the input was read, in words: "strict format", "exercise notation,
// one letter per attribute", "exercise notation, names as words", and that
// a byte order mark was dropped.
std::string readingDescription(const Answers& answers);

// A warning in words; names spelled by `spell`, separated by commas. An
// exercise is told in its own terms, a file of fdcheck in fdcheck's.
std::string warningText(const design::Warning& warning,
                        const design::Schema& schema, bool exercise,
                        std::string (*spell)(const std::string&));

// The warnings about how the inputs were read, in words.
std::vector<std::string> readingWarningTexts(
    const Answers& answers, std::string (*spell)(const std::string&));

// Why a result stopped short, in words: "the chase stopped at 1000 rows
// before it ended", "table 2: key enumeration stopped by the limit of 10
// keys: prime attributes unknown".
std::string stopText(const design::Stop& stop);
// The limit that stopped a key enumeration: "the limit of 10 keys", "the
// work budget", "the projection's limit".
std::string keyLimitText(const design::Stop& stop);
// A warning about parts of the answers, in words.
std::string partsWarningText(const PartsWarning& warning);

// What a synthesized decomposition does not preserve, a sentence per
// dependency it loses: "the decomposition does not preserve dependency 2,
// {Student,Course} -> {Instructor}".
std::vector<std::string> lostInSynthesisTexts(const Answers& answers);

// Every warning of `answers` in words, those about reading first.
std::vector<std::string> warningTexts(const Answers& answers,
                                      std::string (*spell)(const std::string&));

}  // namespace fdtools::report

#endif  // REPORT_WORDING_H_
