// From input texts to answers: the one path that the fdtools command, the
// web page and every other front end take. It reads the input, runs what
// the command asks, and returns the answers complete, or one error; the
// writers then only format them.
#ifndef REPORT_PIPELINE_H_
#define REPORT_PIPELINE_H_

#include <optional>
#include <string>
#include <vector>

#include "design/Armstrong.h"
#include "design/Audit.h"
#include "design/Chase.h"
#include "design/Checks.h"
#include "design/ClosureIndex.h"
#include "design/Cover.h"
#include "design/DataCheck.h"
#include "design/Keys.h"
#include "design/NormalForm.h"
#include "design/Schema.h"
#include "design/Steps.h"
#include "design/Synthesis.h"
#include "design/Witness.h"
#include "notation/DataTable.h"
#include "notation/ExerciseFormat.h"
#include "notation/InputFormat.h"
#include "report/Command.h"
#include "report/Request.h"

namespace fdtools::report {

struct ClosureAnswer {
  design::AttributeSet of;
  design::AttributeSet closure;
  // With MVDs: the dependency basis of `of`.
  std::optional<std::vector<design::AttributeSet>> basis;
};

struct SynthesisAnswer {
  // 3NF synthesis, or BCNF or 4NF splits.
  design::NormalFormName method = design::NormalFormName::k3nf;
  std::vector<design::AttributeSet> tables;
  bool lossless = false;
  // Of each of the schema's dependencies by the new tables.
  std::vector<design::DependencyPreservation> preservation;
  // The tables as an input file, the dependency lines as given below them.
  std::string file;
};

struct ConvertAnswer {
  // Written in the exercise notation, else in the strict format.
  bool exercise = false;
  std::string text;
};

// One dependency of the input as the data keeps it or breaks it.
struct DataDependencyAnswer {
  bool multivalued = false;
  // Into Schema::dependencies(), or Schema::multivalued().
  int index = 0;
  // Row numbers from 0; the missing row of an MVD over `context`.
  design::DataDependencyResult result;
  // The data's columns that show the rows that break it, ascending: an
  // FD's own, an MVD's whole relation (the missing row needs them all).
  std::vector<int> shownColumns;
};

struct CheckDataAnswer {
  notation::DataTable table;
  // The data's column of each attribute of the schema, or -1.
  std::vector<int> columnOf;
  // The relation an MVD is about: the columns of the schema's attributes,
  // ascending (set when the input has MVDs).
  std::vector<int> context;
  // Empty cells equal no other cell.
  bool nullDistinct = false;
  // In the input's order.
  std::vector<DataDependencyAnswer> dependencies;
  design::DataKeys keys;
};

// How the answers were found, for the parts that have steps.
struct AnswerSteps {
  // Under the schema's dependencies (the index of a step is theirs).
  std::optional<design::StepList<design::ClosureStep>> closure;
  std::optional<design::StepList<design::CoverStep>> cover;
  std::optional<design::StepList<design::KeyProof>> keys;
  std::optional<design::ChaseSteps> lossless;
  std::optional<design::SynthesisSteps> synthesis;
};

// A witness instance and what it shows.
struct ShownWitness {
  design::Witness rows;
  // The dependency the rows break (or, for a normal-form violation, whose
  // redundancy they show).
  design::Dependency dependency;
};

// With Request::witness: data that shows each negative answer, beside the
// answer it supports. Under MVDs only the lossy join has one: two rows
// that agree on a closure need not satisfy an MVD.
struct AnswerWitnesses {
  // Of the closure, when it is not every attribute: two rows that agree on
  // the given attributes and on no attribute outside their closure.
  std::optional<ShownWitness> closure;
  std::optional<design::Witness> lossless;
  // By dependency, for those lost.
  std::vector<std::optional<ShownWitness>> preservation;
  // By entry of Answers::equivalent.
  std::vector<ShownWitness> equivalent;
  // By failure of Answers::checkCover, for "equivalent".
  std::vector<std::optional<ShownWitness>> checkCover;
  // By relation of Answers::normalForms (the schema, then each table), by
  // violation, for those of FDs.
  std::vector<std::vector<std::optional<ShownWitness>>> normalForms;
  // By failure of Answers::checkDecomposition.
  std::vector<std::optional<ShownWitness>> checkDecomposition;
  std::optional<design::Witness> checkDecompositionLossless;
};

// A part of the answers, as a warning names it.
enum class AnswerPart {
  kKeys,
  kCover,
  kPreservation,
  k3nfSynthesis,
  kBcnfDecomposition,
  // The preservation of a synthesized decomposition.
  kSynthesisPreservation,
  kEquivalence,
  kCheckCover,
  kClosure,
  kChase,
  // The forms of the tables other than one of every attribute.
  kTableForms,
  kDecompositionCheck,
  kArmstrong,
};

// What the report warns about parts of its answers, beside the engine's
// warnings.
struct PartsWarning {
  enum class Kind {
    // The input has MVDs, and `parts` answer from the FDs alone.
    kFunctionalOnly,
    // Steps were asked for, and `parts` (under MVDs) have none.
    kNoSteps,
    // Witnesses were asked for, and `parts` (under MVDs) have none.
    kNoWitness,
  };
  Kind kind;
  std::vector<AnswerPart> parts;
};

// Every part the command asked for is set; the others are empty.
struct Answers {
  Command command = Command::kReport;
  // The short form of the answers (Request::brief).
  bool brief = false;
  // How the (first) input was read.
  bool exercise = false;
  bool lettersAsNames = false;
  // An input began with a UTF-8 byte order mark, which was dropped.
  bool byteOrderMark = false;
  design::Schema schema;
  // The tables' own names, in the exercise notation; else empty.
  std::vector<std::string> tableNames;
  // A worked solution's title.
  std::string title;
  // How the inputs were read that is likely not what was meant, each with
  // its input (0 or 1); then what the answers themselves warn about.
  std::vector<std::pair<int, notation::ReadingWarning>> readingWarnings;
  std::vector<design::Warning> warnings;
  std::vector<PartsWarning> partWarnings;
  std::optional<ClosureAnswer> closure;
  std::optional<design::KeySet> keys;
  std::optional<std::vector<design::Dependency>> cover;
  std::optional<design::NormalForms> normalForms;
  std::optional<design::ChaseResult> lossless;
  std::optional<std::vector<design::DependencyPreservation>> preservation;
  std::optional<SynthesisAnswer> synthesis;
  std::optional<std::vector<design::ImplicationWitness>> equivalent;
  std::optional<std::vector<design::CoverFailure>> checkCover;
  std::optional<design::DecompositionCheck> checkDecomposition;
  std::optional<ConvertAnswer> convert;
  std::optional<design::ArmstrongRelation> armstrong;
  std::optional<CheckDataAnswer> checkData;
  std::optional<AnswerWitnesses> witnesses;
  // With Request::steps; then violations are written with their reasons
  // and lost dependencies with why.
  std::optional<AnswerSteps> steps;
  // For the checks: whether every property holds.
  bool ok = true;

  // 0, or 1 when a check answers no.
  int exitStatus() const;
};

// Calls `writer`'s member for each part that is set, in the order that
// `report` gives them; the one place that knows that order.
template <class Writer>
void forEachPart(const Answers& answers, Writer& writer) {
  if (answers.closure) writer.closure(*answers.closure);
  if (answers.keys) writer.keys(*answers.keys);
  if (answers.cover) writer.cover(*answers.cover);
  if (answers.normalForms) writer.normalForms(*answers.normalForms);
  if (answers.lossless) writer.lossless(*answers.lossless);
  if (answers.preservation) writer.preservation(*answers.preservation);
  if (answers.synthesis) writer.synthesis(*answers.synthesis);
  if (answers.equivalent) writer.equivalent(*answers.equivalent, answers.ok);
  if (answers.checkCover) writer.checkCover(*answers.checkCover, answers.ok);
  if (answers.checkDecomposition) {
    writer.checkDecomposition(*answers.checkDecomposition, answers.ok);
  }
  if (answers.convert) writer.convert(*answers.convert);
  if (answers.armstrong) writer.armstrong(*answers.armstrong);
  if (answers.checkData) writer.checkData(*answers.checkData, answers.ok);
}

struct Error {
  // Which input the error is in (0 the first, 1 the second) and the line,
  // from 1; 0 when it is not about one line.
  int input = 0;
  int lineNumber = 0;
  std::string message;
  // About the input as a whole (it is not text), so worth its name.
  bool wholeInput = false;
};

struct Outcome {
  std::optional<Error> error;
  Answers answers;
};

// `error` in words, with where it is: "NAME:LINE: message" or "NAME:
// message" (about the input as a whole) for a named input; for inputs
// without names (`names` empty), "line LINE: message" for the first and
// "second file, line LINE: " or "second file: " for the second.
std::string errorText(const Error& error,
                      const std::vector<std::string>& names = {});

// Whether `command` (or each part of it) has steps to show.
bool hasSteps(Command command);

// Runs `request.command` on `text` (and, for equivalent and check-cover,
// on `second`, compared on its dependencies alone; for check-data,
// `second` is the data).
Outcome run(const std::string& text, const std::optional<std::string>& second,
            const Request& request);

// `text` read as the input `which` (0 or 1) is read for `request`: its
// notation, its letters, without a byte order mark.
std::optional<Error> readSchemaText(const std::string& text, int which,
                                    const Request& request,
                                    notation::ParsedInput& input);

// The witnesses of every negative answer in `answers`, computed for the
// schema of `audit`.
AnswerWitnesses witnessesOf(design::Audit& audit, const Answers& answers);

// The table `name` names in `answers`: its own name, or for tables without
// names their number from 0; -1 when none.
int tableNamed(const Answers& answers, const std::string& name);

// The dependency of the first (`from` kFirst) or second input.
const design::Dependency& dependencyOf(const design::Schema& schema,
                                       design::FileSide from, int index);

}  // namespace fdtools::report

#endif  // REPORT_PIPELINE_H_
