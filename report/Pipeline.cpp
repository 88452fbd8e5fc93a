/*
 * Turns one or two input texts and a Request into Answers. run parses the first text and, unless
 * the command is check-data, a second schema. It then builds a Schema and an Audit, and compute
 * fills one answer per part of the command, stopping at the first Error. When asked, witnesses for
 * negative answers are found afterwards from the filled answers. Then the audit's warnings are
 * added, along with notes on parts that ignored MVDs or lack witnesses or steps. Each Error
 * carries its input index (0 first, 1 second) so errorText can place it.
 */
#include "report/Pipeline.h"

#include <algorithm>

#include "design/DecompositionAnalysis.h"
#include "design/Synthesis.h"
#include "frame/TextUtil.h"
#include "notation/InputFormat.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

// Rejects non-text input before parsing, as a whole-input error without a line. Exercise notation
// is used when asked for. Under automatic notation it is also used when a letter mode other than
// decide is set or the text looks like an exercise. Otherwise the arrow notation is read, and its
// failures are always reported as a line without "->".
std::optional<Error> readText(const std::string& text, int which,
                              const Request& request,
                              notation::ParsedInput& input) {
  const std::string notText = notation::notTextReason(text);
  if (!notText.empty()) {
    return Error{which, 0, "not an input file: " + notText, true};
  }
  notation::ParseError parseError;
  const bool exercise = request.notation == Notation::kExercise ||
                        (request.notation == Notation::kAuto &&
                         (request.letters != notation::LetterMode::kDecide ||
                          notation::looksLikeExercise(text)));
  if (exercise) {
    if (notation::parseExercise(text, request.letters, input, parseError)) {
      return std::nullopt;
    }
    return Error{which, parseError.lineNumber, parseError.message};
  }
  if (notation::parseInput(text, input, parseError)) return std::nullopt;
  return Error{which, parseError.lineNumber,
               "no \"->\" in dependency line: " + parseError.line};
}

// `text` read into `input`, without the byte order mark it may start with.
std::optional<Error> parse(const std::string& text, int which,
                           const Request& request,
                           notation::ParsedInput& input) {
  bool byteOrderMark = false;
  std::optional<Error> error =
      readText(notation::withoutByteOrderMark(text, byteOrderMark), which,
               request, input);
  // After reading: the readers start from a fresh input.
  input.byteOrderMark = byteOrderMark;
  return error;
}

// The names of `attributes`, read in the notation the input was read in.
std::optional<Error> closureStart(const design::Schema& schema,
                                  const std::string& attributes,
                                  const Answers& answers,
                                  design::AttributeSet& start) {
  // The set is sized to the schema before any name is read, so it is valid even when an error is
  // returned.
  start = design::AttributeSet(schema.attributeCount());
  std::vector<std::string> names;
  // Names are read the way the input was read: exercise letters, or a comma-separated list
  // otherwise.
  if (answers.exercise) {
    std::optional<std::vector<std::string>> read =
        notation::exerciseNames(attributes, answers.lettersAsNames);
    if (!read) {
      return Error{0, 0,
                   "cannot read the attributes " + attributes +
                       ": write them as in the exercise (AB, A B or {A, B})"};
    }
    names = std::move(*read);
  } else {
    names = split(trimmed(attributes), ',');
  }
  for (const std::string& name : names) {
    const int id = schema.idOf(name);
    // The first name the schema lacks stops the reading. A name given twice is simply inserted
    // again.
    if (id < 0) return Error{0, 0, "attribute not in the schema: " + name};
    start.insert(id);
  }
  return std::nullopt;
}

std::optional<Error> synthesize(design::Audit& audit,
                                design::NormalFormName method,
                                const std::vector<std::string>& lines,
                                SynthesisAnswer& answer,
                                design::SynthesisSteps* steps) {
  const design::Schema& schema = audit.schema();
  const int n = schema.attributeCount();
  design::Decomposition decomposition;
  // 4NF decomposes under the audit's mixed FDs and MVDs with the multivalued budget. BCNF uses the
  // FDs and the audit's budget. Every other method, 3NF included, goes to synthesis with no
  // budget.
  switch (method) {
    case design::NormalFormName::k4nf:
      decomposition =
          design::decompose4nf(audit.mixed(), audit.multivaluedBudget(), steps);
      // The MVDs' implication runs on the cover.
      if (steps != nullptr) steps->cover = audit.cover();
      break;
    case design::NormalFormName::kBcnf:
      decomposition = design::decomposeBcnf(n, schema.dependencies(),
                                            audit.budget(), steps);
      break;
    default:
      decomposition = design::synthesize3nf(n, schema.dependencies(), steps);
      break;
  }
  // A decomposition that ran out of budget becomes an error before `answer` is touched.
  if (decomposition.undecided) {
    return Error{0, 0, "undecided: " + stopText(*decomposition.undecided)};
  }
  answer.method = method;
  answer.tables = std::move(decomposition.tables);
  // The tables are checked for a lossless join by the chase under the cover and the MVDs. A chase
  // that runs out is relabelled as a stop of the lossless-join part, so the message names that
  // part.
  const design::ChaseResult chased =
      design::losslessJoin(n, answer.tables, audit.cover(),
                           design::Tableau::kIfLossy, schema.multivalued());
  if (chased.undecided) {
    design::Stop stop = *chased.undecided;
    stop.part = design::Stop::Part::kLosslessJoin;
    return Error{0, 0, "undecided: " + stopText(stop)};
  }
  answer.lossless = chased.lossless;
  // Only which are lost is shown: no passes kept.
  answer.preservation = design::preservationOf(answer.tables, audit.index(),
                                               schema.dependencies(), true);
  // The decomposition is written back as an input file reusing the original dependency lines. Any
  // problem writing it is an error.
  notation::WrittenInput written =
      notation::writeInput(schema, answer.tables, lines);
  if (!written.problem.empty()) {
    return Error{
        0, 0,
        "cannot write the decomposition as an input file: " + written.problem};
  }
  answer.file = std::move(written.text);
  return std::nullopt;
}

// Of the tables in `tables`, the one the schema is about: the one named
// as the relation, else the only one, else the only one with a column of
// each attribute that a dependency names.
std::optional<std::size_t> chooseTable(
    const std::vector<notation::DataTable>& tables,
    const std::string& relationName, const design::Schema& schema) {
  // A single table is taken whatever its name. Zero tables fall through every loop and give no
  // choice.
  if (tables.size() == 1) return 0;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    if (!relationName.empty() && tables[t].name == relationName) return t;
  }
  // Collects the attributes named by any FD or MVD, on either side. A table qualifies when it has
  // a column for each of them.
  design::AttributeSet named(schema.attributeCount());
  for (const auto* list : {&schema.dependencies(), &schema.multivalued()}) {
    for (const design::Dependency& dependency : *list) {
      named |= dependency.left | dependency.right;
    }
  }
  std::optional<std::size_t> chosen;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const auto& columns = tables[t].columns;
    bool all = true;
    for (int id = named.first(); id >= 0 && all; id = named.next(id)) {
      all = std::find(columns.begin(), columns.end(), schema.name(id)) !=
            columns.end();
    }
    if (!all) continue;
    // A second qualifying table makes the choice ambiguous. With no dependencies every table
    // qualifies, so two or more tables give no choice.
    if (chosen) return std::nullopt;
    chosen = t;
  }
  return chosen;
}

// The data's columns of `set`, or an error that names the first attribute
// without one and, in `why`, what needs it.
std::optional<Error> columnsOf(const CheckDataAnswer& answer,
                               const design::Schema& schema,
                               const design::AttributeSet& set,
                               const std::string& why,
                               std::vector<int>& columns) {
  columns.clear();
  for (int id = set.first(); id >= 0; id = set.next(id)) {
    // answer.columnOf holds -1 for an attribute without a column. The error falls on input 1, the
    // data, as a whole-input error.
    if (answer.columnOf[id] < 0) {
      return Error{1, 0,
                   "no column " + schema.name(id) + why + " (the columns: " +
                       listedInWords(answer.table.columns) + ")",
                   true};
    }
    columns.push_back(answer.columnOf[id]);
  }
  // Columns come back in ascending column order, not attribute order.
  std::sort(columns.begin(), columns.end());
  return std::nullopt;
}

// Reads `text` as data and checks the schema's dependencies in it, in the
// order `input` gives them, and finds the data's keys.
std::optional<Error> checkData(design::Audit& audit, const Request& request,
                               const notation::ParsedInput& input,
                               const std::string& text, Answers& answers) {
  const design::Schema& schema = audit.schema();
  std::vector<notation::DataTable> tables;
  notation::DataReadError readError;
  // A read error without a line number is reported against the whole data file.
  if (!notation::readDataTables(text, request.separator, tables, readError)) {
    return Error{1, readError.lineNumber, readError.message,
                 readError.lineNumber == 0};
  }
  const std::optional<std::size_t> chosen =
      chooseTable(tables, input.relationName, schema);
  // The error lists every table's name so the user can name the relation after one of them.
  if (!chosen) {
    std::vector<std::string> names;
    for (const notation::DataTable& table : tables) names.push_back(table.name);
    return Error{1, 0,
                 "which table to check is not clear: the data holds " +
                     listedInWords(names) +
                     "; name the relation in FILE after one of them",
                 true};
  }
  CheckDataAnswer answer;
  answer.table = std::move(tables[*chosen]);
  answer.nullDistinct = request.nullDistinct;
  // Under the distinct rule the empty cells are rewritten before anything else. Every later check
  // and the key search therefore see them as distinct.
  if (request.nullDistinct) {
    answer.table.data =
        design::withEmptyCellsDistinct(std::move(answer.table.data));
  }
  const std::vector<std::string>& columns = answer.table.columns;
  // Built in schema order: columnOf[id] is the position of the column named like attribute id, or
  // -1. Example: attributes A, B, C over columns C, A give 1, -1, 0.
  for (const std::string& name : schema.names()) {
    const auto at = std::find(columns.begin(), columns.end(), name);
    answer.columnOf.push_back(
        at == columns.end() ? -1 : static_cast<int>(at - columns.begin()));
  }
  const PlainSpelling spell(schema);
  // Every MVD check needs the context columns, so a missing column fails here, before any
  // dependency is checked.
  if (schema.hasMultivalued()) {
    // An MVD is about the whole relation: the rest of it is every
    // attribute outside its sides.
    if (auto error = columnsOf(
            answer, schema, schema.allAttributes(),
            ", an attribute of the relation: a multivalued dependency is "
            "about every attribute",
            answer.context)) {
      return error;
    }
  }
  int functional = 0;
  int multivalued = 0;
  for (const design::NamedDependency& named : input.dependencies) {
    DataDependencyAnswer checked;
    checked.multivalued = named.multivalued;
    // FDs and MVDs are counted separately in the order input.dependencies lists them.
    // checked.index is therefore taken as the position within schema.dependencies() or
    // schema.multivalued().
    checked.index = named.multivalued ? multivalued++ : functional++;
    const design::Dependency& dependency =
        named.multivalued ? schema.multivalued()[checked.index]
                          : schema.dependencies()[checked.index];
    const std::string namedBy =
        ", which " + spell.dependency(dependency, named.multivalued) + " names";
    std::vector<int> left;
    std::vector<int> right;
    if (auto error =
            columnsOf(answer, schema, dependency.left, namedBy, left)) {
      return error;
    }
    if (auto error =
            columnsOf(answer, schema, dependency.right, namedBy, right)) {
      return error;
    }
    // An MVD is checked against all the context columns; an FD needs only its two sides.
    checked.result =
        named.multivalued
            ? design::checkMultivalued(answer.table.data, left, right,
                                       answer.context)
            : design::checkFunctional(answer.table.data, left, right);
    if (named.multivalued) {
      checked.shownColumns = answer.context;
    } else {
      // An FD shows the union of its sides, sorted and without repeats. Left [0, 2] and right [0,
      // 3] concatenate to [0, 2, 0, 3], sort to [0, 0, 2, 3] and give [0, 2, 3].
      checked.shownColumns = left;
      checked.shownColumns.insert(checked.shownColumns.end(), right.begin(),
                                  right.end());
      std::sort(checked.shownColumns.begin(), checked.shownColumns.end());
      checked.shownColumns.erase(
          std::unique(checked.shownColumns.begin(), checked.shownColumns.end()),
          checked.shownColumns.end());
    }
    // A single failing dependency makes ok false, and this loop never sets it back to true.
    answers.ok = answers.ok && checked.result.holds;
    answer.dependencies.push_back(std::move(checked));
  }
  // The key search draws on its own share of the audit's budget and is capped by request.maxKeys.
  design::BudgetShare share(audit.budget(), design::kDataKeysWorkBudget);
  answer.keys = design::dataKeys(answer.table.data, request.maxKeys, *share);
  answers.checkData = std::move(answer);
  return std::nullopt;
}

}  // namespace

int tableNamed(const Answers& answers, const std::string& name) {
  // Names are compared in order, so the first table with that name wins.
  for (std::size_t t = 0; t < answers.tableNames.size(); ++t) {
    if (answers.tableNames[t] == name) return static_cast<int>(t);
  }
  // Tables without names go by their number, from 0.
  if (answers.tableNames.empty() && !name.empty() &&
      name.find_first_not_of("0123456789") == std::string::npos &&
      name.size() < 9 &&
      std::stoul(name) < answers.schema.tables().size() &&
      answers.schema.tablesGiven()) {
    return static_cast<int>(std::stoul(name));
  }
  return -1;
}

namespace {

// What a diagram is drawn from: the normal forms (their covers, keys and
// violations) for a dependency diagram, after checking that the table
// asked is there; the split steps of the BCNF or 4NF decomposition for a
// tree.
std::optional<Error> diagramParts(design::Audit& audit, const Request& request,
                                  const std::vector<std::string>& lines,
                                  Answers& answers) {
  // The lossless answer is set before the check for recorded chase steps. The steps holder is
  // created on demand, because the diagram needs it whether or not steps were asked for.
  if (request.chase) {
    answers.lossless = audit.lossless();
    if (audit.chaseSteps() == nullptr) {
      return Error{0, 0,
                   "--kind chase: the chase under multivalued dependencies "
                   "records no steps to draw"};
    }
    if (!answers.steps) answers.steps.emplace();
    answers.steps->lossless = *audit.chaseSteps();
    return std::nullopt;
  }
  // A tree comes from a decomposition run with its steps recorded, using 3NF unless a form is
  // given. A failed decomposition leaves answers.synthesis unset.
  if (request.tree) {
    const design::NormalFormName method =
        request.form.value_or(design::NormalFormName::k3nf);
    SynthesisAnswer synthesis;
    if (!answers.steps) answers.steps.emplace();
    design::SynthesisSteps& steps = answers.steps->synthesis.emplace();
    if (auto error = synthesize(audit, method, lines, synthesis, &steps)) {
      return error;
    }
    answers.synthesis = std::move(synthesis);
    return std::nullopt;
  }
  // Only the dependency diagram checks the requested table. An unknown table is reported with the
  // tables available, or, when the input names none, with a hint to give a number.
  if (!request.table.empty() &&
      tableNamed(answers, request.table) < 0) {
    return Error{0, 0,
                 "--table " + request.table + ": no such table" +
                     (answers.tableNames.empty()
                          ? std::string(" (the input names none: give the "
                                        "table's number, from 0)")
                          : " (the tables: " +
                                listedInWords(answers.tableNames) + ")")};
  }
  answers.normalForms = audit.normalForms();
  return std::nullopt;
}

// Computes every part of `request.command` into `answers`; `second` is
// the data of check-data.
std::optional<Error> compute(design::Audit& audit, const Request& request,
                             const notation::ParsedInput& input,
                             const std::optional<std::string>& second,
                             Answers& answers) {
  const std::vector<std::string>& lines = input.dependencyLines;
  const design::Schema& schema = audit.schema();
  const int n = schema.attributeCount();
  // steps is null unless run created answers.steps, so each part records its steps only when they
  // were asked for.
  AnswerSteps* steps = answers.steps ? &*answers.steps : nullptr;
  for (const Command part : reportParts(request.command)) {
    switch (part) {
      case Command::kClosure: {
        ClosureAnswer closure;
        if (auto error =
                closureStart(schema, request.attributes, answers, closure.of)) {
          return error;
        }
        // With MVDs the closure comes from the mixed basis of the start set, and no steps are
        // recorded. Otherwise, when steps are wanted, the closure is traced through the index so
        // each step is kept.
        if (schema.hasMultivalued()) {
          closure.basis = audit.mixed().basis(closure.of);
          closure.closure = audit.mixed().closure(closure.of, *closure.basis);
        } else if (steps != nullptr) {
          steps->closure.emplace();
          closure.closure =
              audit.index().closure(closure.of, -1, &*steps->closure);
        } else {
          closure.closure = audit.closure(closure.of);
        }
        answers.closure = std::move(closure);
        break;
      }
      case Command::kKeys:
        answers.keys = audit.keys();
        // The proofs are closures under the FDs: none for keys that the
        // MVDs took part in.
        if (steps != nullptr && !audit.keysUnderMultivalued()) {
          steps->keys = design::keyProofs(audit.index(), schema.allAttributes(),
                                          audit.keys());
        }
        break;
      case Command::kCover:
        answers.cover = audit.cover();
        if (steps != nullptr) steps->cover = audit.coverSteps();
        break;
      case Command::kNormalForms:
        answers.normalForms = audit.normalForms(request.brief);
        break;
      case Command::kLossless:
        answers.lossless = audit.lossless();
        if (steps != nullptr && audit.chaseSteps() != nullptr) {
          steps->lossless = *audit.chaseSteps();
        }
        break;
      case Command::kPreserve:
        // Brief, the passes are not shown, so they need not be kept.
        answers.preservation =
            request.brief
                ? design::preservationOf(schema.tables(), audit.index(),
                                         schema.dependencies(), true)
                : audit.preservation();
        break;
      case Command::kSynthesize: {
        SynthesisAnswer synthesis;
        const design::NormalFormName method =
            request.form.value_or(design::NormalFormName::k3nf);
        design::SynthesisSteps* made = nullptr;
        // The synthesis is the same either way; only where its steps go changes.
        if (steps != nullptr) made = &steps->synthesis.emplace();
        if (auto error = synthesize(audit, method, lines, synthesis, made)) {
          return error;
        }
        answers.synthesis = std::move(synthesis);
        break;
      }
      // The two dependency sets are compared, and ok holds only when nonImplied finds nothing. The
      // same holds for the cover check below.
      case Command::kEquivalent:
        answers.equivalent = design::nonImplied(n, schema.dependencies(),
                                                schema.otherDependencies());
        answers.ok = answers.equivalent->empty();
        break;
      case Command::kCheckCover:
        answers.checkCover = design::checkCover(n, schema.dependencies(),
                                                schema.otherDependencies());
        answers.ok = answers.checkCover->empty();
        break;
      case Command::kCheckDecomposition: {
        // An undecided check is an error. Otherwise ok holds only when there are no failures.
        answers.checkDecomposition =
            design::checkDecomposition(audit, request.form);
        if (answers.checkDecomposition->undecided) {
          return Error{
              0, 0,
              "undecided: " + stopText(*answers.checkDecomposition->undecided)};
        }
        answers.ok = answers.checkDecomposition->failures.empty();
        break;
      }
      case Command::kConvert: {
        ConvertAnswer convert;
        // Under automatic choice the text is converted to the other notation from the one it was
        // read in. In arrow notation, tables are written only if the input gave them.
        convert.exercise = request.convertTo == Notation::kAuto
                               ? !answers.exercise
                               : request.convertTo == Notation::kExercise;
        std::string problem;
        if (convert.exercise) {
          convert.text =
              notation::writeExercise(schema, answers.tableNames, problem);
        } else {
          const std::vector<design::AttributeSet> none;
          notation::WrittenInput written = notation::writeInput(
              schema, schema.tablesGiven() ? schema.tables() : none, lines);
          problem = written.problem;
          convert.text = std::move(written.text);
        }
        if (!problem.empty()) {
          return Error{0, 0, "cannot convert: " + problem};
        }
        answers.convert = std::move(convert);
        break;
      }
      case Command::kArmstrong: {
        // The closed sets can be exponentially many.
        design::BudgetShare share(audit.budget(), design::kArmstrongWorkBudget);
        answers.armstrong =
            design::armstrongRelation(n, schema.dependencies(), *share);
        if (answers.armstrong->stop) {
          return Error{0, 0,
                       "undecided: " + stopText(*answers.armstrong->stop)};
        }
        break;
      }
      case Command::kCheckData:
        // check-data needs the second text; without it the error falls on input 1 as a whole-input
        // error.
        if (!second) return Error{1, 0, "no data to check", true};
        if (auto error = checkData(audit, request, input, *second, answers)) {
          return error;
        }
        break;
      case Command::kReport:
        break;
      case Command::kDiagram:
        if (auto error = diagramParts(audit, request, lines, answers)) {
          return error;
        }
        break;
      case Command::kGrade:
      case Command::kGenerate:
      case Command::kDiscover:
      case Command::kNormalize:
        // Answer sheets are graded by grade(), exercises made by
        // generateExercises(), data read by discoverData() and
        // normalizeData(): none answers a schema.
        return Error{0, 0,
                     std::string(commandName(part)) + " answers no input"};
    }
  }
  return std::nullopt;
}

// Two rows over `columns` agreeing exactly on the closure of `dependency`'s
// left side under `index`: they break the dependency where the closure
// does not reach its right side, and show its redundancy where it does.
// The witnesses of every negative answer in `answers`.
AnswerWitnesses findWitnesses(design::Audit& audit, const Answers& answers) {
  const design::Schema& schema = audit.schema();
  const int n = schema.attributeCount();
  const design::AttributeSet all = schema.allAttributes();
  const bool multivalued = schema.hasMultivalued();
  AnswerWitnesses found;
  // Lossless witnesses come from the chase results already computed, for the schema's tables and
  // for a decomposition check.
  if (answers.lossless) {
    found.lossless = design::lossyJoinWitness(n, *answers.lossless);
  }
  if (answers.checkDecomposition) {
    found.checkDecompositionLossless =
        design::lossyJoinWitness(n, answers.checkDecomposition->chase);
  }
  // A dependency of one set that the other does not imply: the sets are
  // compared on their FDs alone, MVDs or not.
  design::ClosureIndex first(n, schema.dependencies());
  design::ClosureIndex second(n, schema.otherDependencies());
  // A dependency of one side has its left side closed under the other side's FDs. Two rows
  // agreeing exactly on that closed set satisfy the other side's FDs, yet they break the shown
  // dependency, whose right side lies outside the closure.
  const auto notImplied = [&](design::FileSide from, int index) {
    design::ClosureIndex& other =
        from == design::FileSide::kFirst ? second : first;
    const design::Dependency& shown = dependencyOf(schema, from, index);
    return ShownWitness{
        design::twoRowsAgreeingOn(all, other.closure(shown.left)), shown};
  };
  if (answers.equivalent) {
    for (const design::ImplicationWitness& w : *answers.equivalent) {
      found.equivalent.push_back(notImplied(w.from, w.index));
    }
  }
  if (answers.checkCover) {
    for (const design::CoverFailure& failure : *answers.checkCover) {
      // One entry per failure keeps the list aligned with checkCover. Only equivalence failures
      // get rows; the others stay empty.
      found.checkCover.emplace_back();
      if (failure.property != design::CoverProperty::kEquivalent) continue;
      found.checkCover.back() = notImplied(failure.from, failure.index);
    }
  }
  // Rows of `columns` whose first two agree on the closure of the shown
  // dependency's left side and on nothing else. Two such rows satisfy the
  // FDs, not the MVDs: under both, the chase of the two, run to the end,
  // adds what the MVDs ask, over the whole schema only (a narrower table
  // would need the MVDs that hold in it).
  const auto agreeing = [&](const design::AttributeSet& columns,
                            const design::Dependency& shown) {
    std::optional<ShownWitness> witness;
    // Without MVDs the rows agree on the left side's closure cut to the table's columns. With MVDs
    // a witness is tried only over the whole schema, and chasedRows may give none.
    if (!multivalued) {
      witness = ShownWitness{
          design::twoRowsAgreeingOn(
              columns, audit.index().closure(shown.left) & columns),
          shown};
    } else if (columns == all) {
      if (auto rows = design::chasedRows(n, shown.left, audit.cover(),
                                         schema.multivalued())) {
        witness = ShownWitness{std::move(*rows), shown};
      }
    }
    return witness;
  };
  // A closure short of the whole schema is shown as a dependency from the start set to the
  // attributes it misses. Over A, B, C, with the closure of A equal to {A, B}, the witness breaks
  // A -> C.
  if (answers.closure && !(all - answers.closure->closure).empty()) {
    found.closure =
        agreeing(all, {answers.closure->of, all - answers.closure->closure});
  }
  const auto violations = [&](const design::NormalFormResult& result) {
    std::vector<std::optional<ShownWitness>> shown;
    for (const design::Violation& violation : result.violations) {
      shown.push_back(agreeing(result.attributes, violation.dependency));
    }
    return shown;
  };
  // The schema's violations come first, then one inner list per table, each with one entry per
  // violation.
  if (answers.normalForms) {
    found.normalForms.push_back(violations(answers.normalForms->schema));
    for (const design::NormalFormResult& table : answers.normalForms->tables) {
      found.normalForms.push_back(violations(table));
    }
  }
  // A lost dependency's rows keep each table's FDs; with MVDs each table's
  // would be needed too.
  if (multivalued) return found;
  // One entry per FD, empty for preserved ones, so index d matches the dependency. The rows agree
  // on what the preservation test reached.
  if (answers.preservation) {
    for (std::size_t d = 0; d < answers.preservation->size(); ++d) {
      const design::DependencyPreservation& result = (*answers.preservation)[d];
      found.preservation.emplace_back();
      if (result.preserved) continue;
      found.preservation.back() =
          ShownWitness{design::twoRowsAgreeingOn(all, result.reached),
                       schema.dependencies()[d]};
    }
  }
  if (answers.checkDecomposition) {
    for (const design::DecompositionFailure& failure :
         answers.checkDecomposition->failures) {
      found.checkDecomposition.emplace_back();
      // Lossless failures get no rows here; their witness is checkDecompositionLossless. A
      // preservation failure agrees on what was reached, and any other failure is shown within its
      // own table's columns.
      switch (failure.property) {
        case design::DecompositionProperty::kLossless:
          break;
        case design::DecompositionProperty::kPreserving:
          found.checkDecomposition.back() =
              ShownWitness{design::twoRowsAgreeingOn(all, failure.reached),
                           failure.dependency};
          break;
        default:
          found.checkDecomposition.back() =
              agreeing(schema.tables()[failure.table], failure.dependency);
          break;
      }
    }
  }
  return found;
}

bool hasMultivalued(const notation::ParsedInput& input) {
  for (const design::NamedDependency& dependency : input.dependencies) {
    if (dependency.multivalued) return true;
  }
  return false;
}

// The parts of `request.command` that answer from the FDs alone although
// the input has MVDs. Without FDs, MVDs imply no FD, so keys, cover and
// preservation are the same either way.
std::vector<AnswerPart> functionalOnlyParts(const Request& request,
                                            bool functional,
                                            const design::Audit& audit) {
  // Keys are listed only when the MVDs played no part in them. The parts that need FDs are listed
  // only when either set has some.
  std::vector<AnswerPart> parts;
  for (const Command part : reportParts(request.command)) {
    switch (part) {
      case Command::kKeys:
        if (functional && !audit.keysUnderMultivalued()) {
          parts.push_back(AnswerPart::kKeys);
        }
        break;
      case Command::kCover:
        if (functional) parts.push_back(AnswerPart::kCover);
        break;
      case Command::kPreserve:
      case Command::kCheckDecomposition:
        if (functional) parts.push_back(AnswerPart::kPreservation);
        break;
      case Command::kSynthesize:
        // Only 4NF decomposes with the MVDs, so a BCNF or 3NF synthesis, including one with no
        // form given, is listed. Its preservation part needs FDs.
        if (request.form == design::NormalFormName::kBcnf) {
          parts.push_back(AnswerPart::kBcnfDecomposition);
        } else if (request.form != design::NormalFormName::k4nf) {
          parts.push_back(AnswerPart::k3nfSynthesis);
        }
        if (functional) parts.push_back(AnswerPart::kSynthesisPreservation);
        break;
      case Command::kEquivalent:
        // Equivalence and cover checks compare FDs alone, so they are listed whenever they are
        // asked for.
        parts.push_back(AnswerPart::kEquivalence);
        break;
      case Command::kCheckCover:
        parts.push_back(AnswerPart::kCheckCover);
        break;
      case Command::kArmstrong:
        if (functional) parts.push_back(AnswerPart::kArmstrong);
        break;
      default:
        break;
    }
  }
  return parts;
}

}  // namespace

std::string errorText(const Error& error,
                      const std::vector<std::string>& names) {
  // error.input picks the name. An index without a name, or with an empty one, falls to the
  // generic wording.
  const std::size_t which = static_cast<std::size_t>(error.input);
  if (which < names.size() && !names[which].empty()) {
    const std::string& name = names[which];
    // With a name, whole-input errors are prefixed by it, line errors take name:line:, and errors
    // of neither kind stand alone.
    if (error.wholeInput) return name + ": " + error.message;
    if (error.lineNumber == 0) return error.message;
    return name + ":" + std::to_string(error.lineNumber) + ": " + error.message;
  }
  const bool second = error.input == 1;
  if (error.lineNumber > 0) {
    return std::string(second ? "second file, line " : "line ") +
           std::to_string(error.lineNumber) + ": " + error.message;
  }
  if (error.wholeInput && second) return "second file: " + error.message;
  return error.message;
}

int Answers::exitStatus() const {
  // Only a check command can fail. The status is 1 when the answered command is marked as a check
  // in commands() and ok is false; otherwise it is 0.
  for (const CommandInfo& info : commands()) {
    if (info.command == command && info.isCheck && !ok) return 1;
  }
  return 0;
}

Outcome run(const std::string& text, const std::optional<std::string>& second,
            const Request& request) {
  Outcome outcome;
  notation::ParsedInput input;
  notation::ParsedInput other;
  // The second text is parsed as a schema only when the first parsed and the command is not
  // check-data. Any parse error ends the run before any answer is filled.
  outcome.error = parse(text, 0, request, input);
  // The data of check-data is no schema.
  const bool secondSchema = second && request.command != Command::kCheckData;
  if (!outcome.error && secondSchema) {
    outcome.error = parse(*second, 1, request, other);
  }
  if (outcome.error) return outcome;
  Answers& answers = outcome.answers;
  answers.command = request.command;
  answers.brief = request.brief;
  answers.exercise = input.exercise;
  answers.lettersAsNames = input.lettersAsNames;
  // A byte order mark in either schema input is recorded.
  answers.byteOrderMark = input.byteOrderMark || other.byteOrderMark;
  answers.tableNames = input.tableNames;
  answers.title =
      documentTitle(request.title, input.relationName, request.source);
  // Two inputs are compared on their dependencies; the second one's tables
  // play no part.
  answers.schema = design::Schema(input.tables, input.dependencies,
                                  other.dependencies, input.relationNames);
  for (auto& warning : notation::readingWarnings(input, answers.schema)) {
    answers.readingWarnings.emplace_back(0, std::move(warning));
  }
  if (secondSchema) {
    // Read against no schema: the second input's tables play no part, so a
    // table of every attribute there is nothing to warn about.
    for (auto& warning : notation::readingWarnings(other, design::Schema())) {
      answers.readingWarnings.emplace_back(1, std::move(warning));
    }
  }
  design::Audit audit(answers.schema, request.maxKeys);
  // When a second text is present, whether as a second schema or as data, the audit ignores the
  // tables.
  if (second) audit.ignoreTables();
  // Created before compute, so compute can record steps into it.
  if (request.steps) answers.steps.emplace();
  outcome.error = compute(audit, request, input, second, answers);
  // Witnesses are sought only after compute succeeds, and only from the answers it filled.
  if (!outcome.error && request.witness) {
    answers.witnesses = findWitnesses(audit, answers);
  }
  // Computing the parts can add warnings (a key search that stopped).
  answers.warnings = audit.warnings();
  // When either input has MVDs, notes which requested parts answered from FDs alone. The flag
  // passed tells whether either set has any FD.
  if (hasMultivalued(input) || hasMultivalued(other)) {
    std::vector<AnswerPart> parts =
        functionalOnlyParts(request,
                            !answers.schema.dependencies().empty() ||
                                !answers.schema.otherDependencies().empty(),
                            audit);
    if (!parts.empty()) {
      answers.partWarnings.push_back(
          {PartsWarning::Kind::kFunctionalOnly, std::move(parts)});
    }
  }
  // With MVDs, findWitnesses returns before the preservation and decomposition witnesses. agreeing
  // also gives none for a table narrower than the schema. Those parts, when answered, are named as
  // having no witness.
  if (request.witness && answers.schema.hasMultivalued()) {
    std::vector<AnswerPart> parts;
    if (answers.normalForms) {
      for (const auto& table : answers.normalForms->tables) {
        if (table.attributes == answers.schema.allAttributes()) continue;
        parts.push_back(AnswerPart::kTableForms);
        break;
      }
    }
    if (answers.preservation) parts.push_back(AnswerPart::kPreservation);
    if (answers.checkDecomposition) {
      parts.push_back(AnswerPart::kDecompositionCheck);
    }
    if (!parts.empty()) {
      answers.partWarnings.push_back(
          {PartsWarning::Kind::kNoWitness, std::move(parts)});
    }
  }
  // With MVDs, no steps are recorded for a closure, for a chase, or for keys the MVDs took part
  // in, so each of these that was answered is listed.
  if (request.steps && answers.schema.hasMultivalued()) {
    std::vector<AnswerPart> parts;
    if (answers.keys && audit.keysUnderMultivalued()) {
      parts.push_back(AnswerPart::kKeys);
    }
    if (answers.closure) parts.push_back(AnswerPart::kClosure);
    if (answers.lossless) parts.push_back(AnswerPart::kChase);
    if (!parts.empty()) {
      answers.partWarnings.push_back(
          {PartsWarning::Kind::kNoSteps, std::move(parts)});
    }
  }
  return outcome;
}

bool hasSteps(Command command) {
  // The commands listed answer without recorded steps; every other command can show them.
  switch (command) {
    case Command::kEquivalent:
    case Command::kCheckCover:
    case Command::kCheckDecomposition:
    case Command::kConvert:
    case Command::kArmstrong:
    case Command::kCheckData:
    case Command::kGrade:
    case Command::kGenerate:
    case Command::kDiagram:
    case Command::kDiscover:
    case Command::kNormalize:
      return false;
    default:
      return true;
  }
}

std::optional<Error> readSchemaText(const std::string& text, int which,
                                    const Request& request,
                                    notation::ParsedInput& input) {
  // Exposes the same parsing that run uses, byte order mark handling included.
  return parse(text, which, request, input);
}

AnswerWitnesses witnessesOf(design::Audit& audit, const Answers& answers) {
  // Exposes the witness search that run performs when witnesses are asked for.
  return findWitnesses(audit, answers);
}

const design::Dependency& dependencyOf(const design::Schema& schema,
                                       design::FileSide from, int index) {
  // `from` chooses the first input's FDs or the second's. `index` must be a valid position in the
  // chosen list.
  return from == design::FileSide::kFirst ? schema.dependencies()[index]
                                          : schema.otherDependencies()[index];
}

}  // namespace fdtools::report
