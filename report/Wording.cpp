/*
 * Turns the results of the design analyses into English sentences for a worked-solution report.
 * Those results are closure and cover steps, key proofs, normal-form violations, chase steps,
 * example rows, synthesis steps, stops and warnings. Most text builders take a Spelling, which
 * renders attributes, attribute sets, dependencies and chase symbols. PlainSpelling does this from
 * the schema's names, with sets in braces. The other builders use listedInWords to join clauses,
 * and stopText to explain where a bounded search gave up. warningTexts collects reading warnings,
 * then analysis warnings, then part warnings, in that order. No state is shared: each function
 * builds its text from its arguments alone.
 */
#include "report/Wording.h"

#include "design/FourthNormalForm.h"

namespace fdtools::report {
using design::AttributeSet;
using design::Dependency;

// Symbol 0 is the distinguished "a". Any other symbol n is written "b" followed by n-1, so 1 gives
// "b0" and 3 gives "b2".
std::string chaseCell(int symbol) {
  return symbol == 0 ? std::string("a") : "b" + std::to_string(symbol - 1);
}

// Returns true for an empty list, since no result can fail.
bool allPreserved(const std::vector<design::DependencyPreservation>& results) {
  for (const design::DependencyPreservation& result : results) {
    if (!result.preserved) return false;
  }
  return true;
}

// Puts ", " between items and " and " before the last one. For {"x","y","z"}: at i=1, i+1 is 2,
// which is not 3, so ", " is added; at i=2, i+1 is 3, so " and " is added, giving "x, y and z".
// Two items give "x and y", one item comes back unchanged, and none give "".
std::string listedInWords(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// Walks the set's members in order with first/next until next returns a negative id. An empty set
// prints "{}", and {A,B} prints "{A,B}".
std::string PlainSpelling::set(const AttributeSet& set) const {
  std::string text = "{";
  for (int id = set.first(); id >= 0; id = set.next(id)) {
    // A size above 1 means something already follows the "{", so a comma is needed. An empty name
    // still adds "''" first, so the commas stay correct.
    if (text.size() > 1) text += ',';
    text += attribute(id);
  }
  return text + "}";
}

// An empty attribute name becomes the two characters '' so it stays visible inside a set or a
// list.
std::string PlainSpelling::attribute(int id) const {
  const std::string& name = schema().name(id);
  return name.empty() ? std::string("''") : name;
}

// The multivalued flag only changes the arrow: " ->> " instead of " -> ". Both sides are spelled
// as sets.
std::string PlainSpelling::dependency(const Dependency& dependency,
                                      bool multivalued) const {
  return set(dependency.left) + (multivalued ? " ->> " : " -> ") +
         set(dependency.right);
}

// The distinguished symbol is the same in every column, so it is written without a column. Any
// other symbol carries its column's name: symbol 2 in column C reads "b1,C".
std::string PlainSpelling::symbol(int symbol, int column) const {
  if (symbol == 0) return chaseCell(symbol);
  return chaseCell(symbol) + "," + attribute(column);
}

// step.dependency indexes dependencies and is not range-checked, so it must be a valid position in
// that list.
std::string closureStepText(const Spelling& spell,
                            const std::vector<Dependency>& dependencies,
                            const design::ClosureStep& step) {
  return "apply dependency " + std::to_string(step.dependency) + ", " +
         spell.dependency(
             dependencies[static_cast<std::size_t>(step.dependency)]) +
         ": adds " + spell.set(step.added);
}

// Explains one step of computing a minimal cover: a split of a right side, a removed extraneous
// left attribute, or a removed redundant dependency.
std::string coverStepText(const Spelling& spell,
                          const design::CoverStep& step) {
  using Rule = design::CoverStep::Rule;
  const Dependency& d = step.dependency;
  switch (step.rule) {
    case Rule::kSplit: {
      // A split that yields no parts means the whole right side lay in the left side, so the
      // dependency is dropped rather than split.
      if (step.into.empty()) {
        return spell.dependency(d) +
               " is trivial (its right side lies in its "
               "left side) and goes";
      }
      std::vector<std::string> parts;
      for (const Dependency& part : step.into) {
        parts.push_back(spell.dependency(part));
      }
      return "split " + spell.dependency(d) + " into " + listedInWords(parts);
    }
    case Rule::kExtraneous: {
      // The left side without the tested attribute. Because its closure already holds the right
      // side, the attribute adds nothing and is extraneous.
      AttributeSet smaller = d.left;
      smaller.erase(step.attribute);
      return spell.attribute(step.attribute) + " is extraneous in " +
             spell.dependency(d) + ": the closure of " + spell.set(smaller) +
             " is " + spell.set(step.closure) + ", which holds " +
             spell.set(d.right);
    }
    case Rule::kRedundant:
      // A duplicated dependency is reported separately, so it is clear that one copy stays while
      // another goes.
      if (step.duplicate) {
        return spell.dependency(d) +
               " is there more than once: one copy is redundant and goes, "
               "another stays (without that copy, the closure of " +
               spell.set(d.left) + " is " + spell.set(step.closure) +
               ", which holds " + spell.set(d.right) + ")";
      }
      return spell.dependency(d) +
             " is redundant: without it, the closure of " + spell.set(d.left) +
             " is " + spell.set(step.closure) + ", which holds " +
             spell.set(d.right);
  }
  // Reached only if step.rule matches none of the three cases.
  return "";
}

// The two facts always come in this order: attributes in every key first, then attributes in no
// key.
std::vector<std::string> keyFactTexts(const Spelling& spell,
                                      const design::KeySet& keys) {
  return {"on no right side of the cover, so in every key: " +
              spell.set(keys.inEveryKey),
          "on right sides only, so in no key: " + spell.set(keys.inNoKey)};
}

// The first clause shows the key is a superkey. The per-attribute closures, when there are any,
// show that dropping any one attribute loses that property, which proves minimality.
std::string keyProofText(const Spelling& spell, const design::KeyProof& proof) {
  std::string text = "the closure of " + spell.set(proof.key) + " is " +
                     spell.set(proof.closure) + ", every attribute";
  std::vector<std::string> without;
  for (const auto& [attribute, closure] : proof.without) {
    without.push_back("without " + spell.attribute(attribute) + ", " +
                      spell.set(closure));
  }
  // The minimality clause is added only when the proof lists closures of the smaller sets.
  if (!without.empty()) {
    text +=
        ", and with any attribute less it is not: " + listedInWords(without);
  }
  return text;
}

// Always states first why the left side is no superkey: its closure within the table falls short
// of every attribute.
std::string violationReasonText(const Spelling& spell,
                                const design::Violation& violation) {
  const Dependency& d = violation.dependency;
  const design::ViolationReason& reason = violation.reason;
  std::string text = "the closure of " + spell.set(d.left) +
                     " within the table is " + spell.set(reason.leftClosure) +
                     ", not every attribute, so " + spell.set(d.left) +
                     " is no superkey";
  // For a multivalued dependency, the reason ends at its non-triviality; primeness and key parts
  // are not given.
  if (violation.multivalued) {
    return text + ", and " + spell.dependency(d, true) + " is not trivial";
  }
  text += "; " + spell.set(d.right) +
          (reason.rightPrime ? " is prime" : " is not prime");
  // Present only when the left side is a proper subset of a key, so this clause names that key.
  if (reason.partOfKey) {
    text += "; " + spell.set(d.left) + " is a proper part of the key " +
            spell.set(*reason.partOfKey);
  }
  return text;
}

std::string chaseStepText(const Spelling& spell,
                          const std::vector<Dependency>& dependencies,
                          const design::ChaseStep& step) {
  // As with closure steps, step.dependency must be a valid index into dependencies.
  const Dependency& d = dependencies[static_cast<std::size_t>(step.dependency)];
  // Row numbers are printed exactly as stored in the step, with no shift to one-based numbering.
  return spell.dependency(d) + ": rows " + std::to_string(step.rows.first) +
         " and " + std::to_string(step.rows.second) + " agree on " +
         spell.set(d.left) + ", so in column " + spell.attribute(step.column) +
         ", " + spell.symbol(step.from, step.column) + " becomes " +
         spell.symbol(step.to, step.column);
}

// Counts only the leading run of traced results and stops at the first untraced one. For traced
// flags true, true, false, true the count is 2.
std::size_t tracedCount(
    const std::vector<design::DependencyPreservation>& results) {
  std::size_t count = 0;
  while (count < results.size() && results[count].traced) ++count;
  return count;
}

// value is zero-based and is printed one-based. A one-letter uppercase name is lowercased, so "B"
// with value 0 gives "b1". Any other name keeps its spelling, so "Dept" with value 2 gives
// "Dept3".
std::string witnessValue(const std::string& name, int value) {
  const std::string number = std::to_string(value + 1);
  // The range test relies on 'A' to 'Z' being contiguous, and the offset maps each letter to its
  // lowercase form.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
    return std::string(1, static_cast<char>(name[0] - 'A' + 'a')) + number;
  }
  return name + number;
}

// Explains what a set of example rows demonstrates for the given kind. The left side and the
// dependency are spelled once and shared by the cases that use them. kLossyJoin and kArmstrong
// ignore the dependency.
std::string witnessText(const Spelling& spell, WitnessKind kind,
                        const Dependency& dependency) {
  const std::string left = spell.set(dependency.left);
  const std::string shown = spell.dependency(dependency);
  switch (kind) {
    case WitnessKind::kLossyJoin:
      return "these rows satisfy every dependency, and each table's "
             "projection of them holds its part of the joined row, so the "
             "join of the tables holds that row, which is not one of them: "
             "the join adds a row that was never there";
    case WitnessKind::kNotImplied:
      return "these two rows satisfy every dependency of the other set and "
             "agree on " +
             left + ", but not on all of " + spell.set(dependency.right) +
             ": " + shown + " does not follow from it";
    case WitnessKind::kLost:
      return "each table's projection of these two rows satisfies every "
             "dependency that holds in that table, so each table can be "
             "updated to them legally; joined, they agree on " +
             left + " but not on all of " + spell.set(dependency.right) + ": " +
             shown + " breaks, and no table can stop it";
    case WitnessKind::kMultivaluedRedundancy:
      return "these rows satisfy every dependency and agree on " + left + ": " +
             spell.dependency(dependency, true) + " makes each value of " +
             spell.set(dependency.right) +
             " go with each value of the rest, so the same facts are stored "
             "in several rows, and adding one fact means adding rows";
    case WitnessKind::kRedundancy:
      return "these rows satisfy every dependency that holds here, and the "
             "first two agree on " +
             left + ", so they must repeat " + spell.set(dependency.right) +
             ": it is stored twice, and changing it in one row alone breaks " +
             shown + " (an update anomaly)";
    case WitnessKind::kArmstrong:
      return "every dependency that follows from the FDs holds in these "
             "rows, and every other one fails in them";
    case WitnessKind::kClosure:
      return "these rows satisfy every dependency, and the first two agree "
             "on " +
             left + " but on nothing of " + spell.set(dependency.right) +
             ": nothing outside the closure follows from " + left;
  }
  // Reached only if kind matches no listed case.
  return "";
}

// Reports three numbers: the rows actually built, the closed sets that produced them, and the
// lower bound on rows for any relation with exactly these dependencies.
std::string armstrongSizeText(const design::ArmstrongRelation& relation) {
  const std::size_t sets = relation.closedSets.size();
  return std::to_string(relation.relation.rows.size()) +
         " rows: a base row and one per meet-irreducible closed set (" +
         std::to_string(sets) +
         "), each agreeing with the base row exactly there; any relation "
         "that satisfies exactly these dependencies has at least " +
         std::to_string(relation.lowerBound) +
         " rows, since every such set must be where two of its rows agree";
}

// Explains a lost dependency. The search reached result.reached and could go no further, so the
// attributes in result.missing were never added.
std::string lostText(const Spelling& spell,
                     const design::DependencyPreservation& result) {
  return "the last reached set is " + spell.set(result.reached) +
         ": within every table, the closure of its part of it adds nothing "
         "new, so no table adds " +
         spell.set(result.missing);
}

// Lists the cover with listedInWords. An empty cover is named as "no dependencies" instead of an
// empty string.
std::string synthesisCoverText(const Spelling& spell,
                               const std::vector<Dependency>& cover) {
  std::vector<std::string> parts;
  for (const Dependency& d : cover) parts.push_back(spell.dependency(d));
  return "start from the minimal cover: " +
         (parts.empty() ? std::string("no dependencies")
                        : listedInWords(parts));
}

// Returns the synthesis explanation in a fixed order. First come the tables made from cover
// dependencies, then every node of the normal-form splitting, then removed tables. Last come the
// key table added or the reason none is needed.
std::vector<std::string> synthesisStepTexts(
    const Spelling& spell, design::NormalFormName method,
    const design::SynthesisSteps& steps) {
  std::vector<std::string> texts;
  for (const Dependency& made : steps.made) {
    // Each made table holds the union of a dependency's left and right sides.
    texts.push_back("table " + spell.set(made.left | made.right) +
                    " from the left side " + spell.set(made.left) +
                    " and its right sides " + spell.set(made.right));
  }
  const char* form = design::formName(method);
  // Nodes are numbered by their position in steps.splits. A node's first and second fields index
  // the same vector, so they must be valid positions in it.
  for (std::size_t n = 0; n < steps.splits.size(); ++n) {
    const design::SynthesisSteps::Split& split = steps.splits[n];
    std::string text =
        "node " + std::to_string(n) + ", " + spell.set(split.table) + ": ";
    // A node with no violation is already in the target form and is not split further.
    if (!split.violation) {
      texts.push_back(text + "in " + form);
      continue;
    }
    const Dependency& v = *split.violation;
    const design::SynthesisSteps::Split& first =
        steps.splits[static_cast<std::size_t>(split.first)];
    const design::SynthesisSteps::Split& second =
        steps.splits[static_cast<std::size_t>(split.second)];
    // A split found by the pairwise attribute test gets its own wording, which also records that
    // the part checked is in BCNF.
    if (split.byPairs) {
      texts.push_back(
          text + spell.dependency(v, false) +
          " holds in it and no attributes A, B of " + spell.set(first.table) +
          " have A in (" + spell.set(first.table) +
          " - {A,B})+, so that part is in BCNF and it splits "
          "into node " +
          std::to_string(split.first) + ", " + spell.set(first.table) +
          ", and node " + std::to_string(split.second) + ", " +
          spell.set(second.table) + ", losslessly");
      continue;
    }
    texts.push_back(text + spell.dependency(v, split.multivalued) + " breaks " +
                    form + " (" + spell.set(v.left) +
                    " is no superkey of it), so it splits into node " +
                    std::to_string(split.first) + ", " +
                    spell.set(first.table) + ", and node " +
                    std::to_string(split.second) + ", " +
                    spell.set(second.table));
  }
  // A table paired with itself was listed twice. Otherwise the first table is contained in the
  // second and is dropped.
  for (const auto& [table, other] : steps.removed) {
    texts.push_back(table == other
                        ? spell.set(table) + " is there twice; one goes"
                        : spell.set(table) + " lies inside " +
                              spell.set(other) + " and goes");
  }
  // keyAdded and keyHeldBy are tested separately; each adds its own sentence when set.
  if (steps.keyAdded) {
    texts.push_back("no table determines every attribute, so the key " +
                    spell.set(*steps.keyAdded) + " is added as a table");
  }
  if (steps.keyHeldBy) {
    texts.push_back(spell.set(*steps.keyHeldBy) +
                    " determines every attribute through the tables' own "
                    "dependencies, so no key table is needed");
  }
  return texts;
}

// Used when the tableau is too large to print cell by cell. Only the number of changed cells is
// given, and the rest are described by their starting rule.
std::string compactTableauText(const design::ChaseResult& result,
                               std::size_t rows, int columns) {
  return "the tableau has " + std::to_string(rows) + " rows of " +
         std::to_string(columns) +
         " columns, too many cells to write each: every cell is as it "
         "started (a where the row's table has the attribute, the row's own "
         "unknown elsewhere) except the " +
         std::to_string(result.changed.size()) + " listed";
}

std::string coverAlreadyMinimalText() {
  return "The dependencies are a minimal cover already.";
}

std::string chaseWithoutStepsText() {
  return "No dependency applies: the initial tableau is the final one.";
}

std::string everyDependencyPreservedText() {
  return "Every dependency is preserved.";
}

// Wraps stopText in parentheses to mark where a list of steps was cut off.
std::string stepsLeftOutText(const design::Stop& stop) {
  return "(the steps stop here: " + stopText(stop) + ")";
}

// spell here is a plain function applied to raw attribute names, not a Spelling object. exercise
// selects the wording for uncovered attributes.
std::string warningText(const design::Warning& warning,
                        const design::Schema& schema, bool exercise,
                        std::string (*spell)(const std::string&)) {
  switch (warning.kind) {
    case design::Warning::Kind::kNoTables:
      return "no tables given: the decomposition is one table holding every "
             "attribute";
    case design::Warning::Kind::kUncoveredAttributes: {
      std::string names;
      // Names are joined by commas with no spaces, in the order namesOf returns them.
      for (const std::string& name : schema.namesOf(warning.attributes)) {
        if (!names.empty()) names += ',';
        names += spell(name);
      }
      if (exercise) {
        return "attributes of the relation in no table: " + names +
               " (the decomposition leaves them out, so no dependency with "
               "them on its right side is preserved)";
      }
      return "attributes in no table: " + names +
             " (never reached by the preservation test; fdcheck counts what "
             "follows from the empty set as reached)";
    }
    case design::Warning::Kind::kKeysIncomplete: {
      // warning.stop is dereferenced without a check, so a keys-incomplete warning must carry a
      // stop.
      const std::string stopped =
          "key enumeration stopped by " + keyLimitText(*warning.stop);
      // Every attribute in a key found: the prime attributes are all.
      if (warning.attributes == schema.allAttributes()) {
        return stopped +
               ": the keys listed are not all, but every attribute is in one "
               "of them, so the prime attributes are";
      }
      return stopped +
             ": the keys listed are not all, nor are the prime attributes";
    }
  }
  return "";
}

namespace {

// Gives the phrase used for each answer part inside a parts warning; unmatched values give "".
const char* partName(AnswerPart part) {
  switch (part) {
    case AnswerPart::kKeys:
      return "keys";
    case AnswerPart::kCover:
      return "cover";
    case AnswerPart::kPreservation:
      return "preservation";
    case AnswerPart::k3nfSynthesis:
      return "3NF synthesis";
    case AnswerPart::kBcnfDecomposition:
      return "BCNF decomposition";
    case AnswerPart::kSynthesisPreservation:
      return "the preservation of the result";
    case AnswerPart::kEquivalence:
      return "equivalence";
    case AnswerPart::kCheckCover:
      return "check-cover";
    case AnswerPart::kClosure:
      return "the closure";
    case AnswerPart::kChase:
      return "the chase";
    case AnswerPart::kTableForms:
      return "the forms of tables that are not the whole schema";
    case AnswerPart::kDecompositionCheck:
      return "the checks of the tables";
    case AnswerPart::kArmstrong:
      return "the Armstrong relation";
  }
  return "";
}

}  // namespace

// Picks the title by priority: the given title, then the relation's name, then the source. Only
// when all three are empty is the plain title used. With given "", relation "" and source "x.txt"
// the result is "Worked solution: x.txt".
std::string documentTitle(const std::string& given, const std::string& relation,
                          const std::string& source) {
  if (!given.empty()) return given;
  const std::string& name = relation.empty() ? source : relation;
  if (name.empty()) return "Worked solution";
  return "Worked solution: " + name;
}

// All parts in one warning share its kind, so their names are joined into a single sentence.
std::string partsWarningText(const PartsWarning& warning) {
  std::vector<std::string> names;
  for (const AnswerPart part : warning.parts)
    names.emplace_back(partName(part));
  switch (warning.kind) {
    case PartsWarning::Kind::kFunctionalOnly:
      return "multivalued dependencies (->>) are not used by " +
             listedInWords(names) +
             ": these answer from the functional dependencies alone";
    case PartsWarning::Kind::kNoSteps:
      return "no steps for " + listedInWords(names) +
             " with multivalued dependencies: only the answer is shown";
    case PartsWarning::Kind::kNoWitness:
      return "no example data for " + listedInWords(names) +
             " with multivalued dependencies (rows there would have to "
             "satisfy the ones that hold within each table)";
  }
  return "";
}

// Any limit other than a key count or the projection's limit is described as the work budget.
std::string keyLimitText(const design::Stop& stop) {
  switch (stop.limit) {
    case design::Stop::Limit::kMaxKeys:
      return "the limit of " + std::to_string(stop.count) + " keys";
    case design::Stop::Limit::kUnprojected:
      return "the projection's limit";
    default:
      return "the work budget";
  }
}

namespace {

// What the stop says before what it leaves unknown.
std::string stopCauseText(const design::Stop& stop) {
  using Search = design::Stop::Search;
  using Limit = design::Stop::Limit;
  // The count is formatted once. Each search kind gives it a different meaning: rows, attributes,
  // dependencies tested, steps, exercises or columns.
  const std::string count = std::to_string(stop.count);
  switch (stop.search) {
    case Search::kKeys:
      return "key enumeration stopped by " + keyLimitText(stop);
    case Search::kChase:
      // A row limit and the work budget both stop the chase, so the limit decides the wording; the
      // row count is reported either way.
      if (stop.limit == Limit::kRows) {
        return "the chase stopped at " + count + " rows before it ended";
      }
      return "the chase stopped at its work budget, at " + count +
             " rows, before it ended";
    case Search::kMultivalued:
      // Width stops report the attribute count against the fixed table width up to which every
      // subset is tried.
      if (stop.limit == Limit::kWidth) {
        return count +
               " attributes: with multivalued dependencies, tables of up to " +
               std::to_string(design::kMaxMultivaluedTableAttributes) +
               " attributes are decided (every subset is tried)";
      }
      return "the work budget of the analysis with multivalued dependencies "
             "ran out (" +
             count + " attributes)";
    case Search::kProjection:
      return "the exact projection stopped by the work budget";
    case Search::kResolution:
      return count +
             " of the table's attributes occur on left sides, and projecting "
             "by resolution stopped by the work budget";
    case Search::kBcnfDecomposition:
      return "the BCNF decomposition stopped by the work budget";
    case Search::kNormalFormTest:
      return "the normal-form test stopped by the work budget after " + count +
             " of " + std::to_string(stop.of) + " dependencies";
    case Search::kSteps:
      return "a list of steps ends at " + count + " steps or " +
             std::to_string(stop.of) + " attribute names";
    case Search::kArmstrong:
      return "listing the closed sets stopped by the work budget after " +
             count;
    case Search::kDataKeys:
      if (stop.limit == Limit::kMaxKeys) {
        return "the search for keys of the data stopped at " +
               keyLimitText(stop);
      }
      return "the search for keys of the data stopped by the work budget; "
             "those listed are keys, and there may be more";
    case Search::kGenerate:
      return "drawing exercises stopped by the work budget with " + count +
             " of the " + std::to_string(stop.of) +
             " asked: the properties asked are rare together";
    case Search::kDiscovery:
      if (stop.limit == Limit::kWidth) {
        return "the data has " + count + " columns, and dependencies are "
               "discovered in tables of up to " + std::to_string(stop.of);
      }
      return "discovering dependencies stopped by the work budget after " +
             count + " of " + std::to_string(stop.of) +
             " columns as right sides: those listed hold, with minimal left "
             "sides, and there may be more";
    case Search::kJoinBack:
      return "joining the tables back stopped by the work budget at " + count +
             " rows";
  }
  return "";
}

}  // namespace

// Builds a stop message from three parts: a prefix for where it happened, the cause, and what the
// stop leaves unknown. For a key search on table 2 that leaves prime attributes unknown, the
// message reads "table 2: key enumeration stopped by …: prime attributes unknown".
std::string stopText(const design::Stop& stop) {
  std::string text;
  switch (stop.part) {
    case design::Stop::Part::kWhole:
      break;
    case design::Stop::Part::kLosslessJoin:
      text = "lossless join: ";
      break;
    case design::Stop::Part::kTable:
      text = "table " + std::to_string(stop.table) + ": ";
      break;
  }
  text += stopCauseText(stop);
  // After the keys' limit, what it leaves unknown follows as its detail.
  const char* separator =
      stop.search == design::Stop::Search::kKeys ? ": " : "; ";
  switch (stop.unknown) {
    case design::Stop::Unknown::kNothing:
      break;
    case design::Stop::Unknown::kPrimeAttributes:
      text += separator + std::string("prime attributes unknown");
      break;
    case design::Stop::Unknown::kSecondForm:
      text +=
          separator + std::string("not in 3NF, and whether in 2NF is unknown");
      break;
    case design::Stop::Unknown::kThirdForm:
      text +=
          separator + std::string("not in BCNF, and whether in 3NF is unknown");
      break;
  }
  return text;
}

namespace {

// input 1 marks a warning from the second file, which gets a prefix.
std::string readingWarningText(int input,
                               const notation::ReadingWarning& warning,
                               std::string (*spell)(const std::string&)) {
  using Kind = notation::ReadingWarning::Kind;
  std::string where = input == 1 ? "second file, " : "";
  // A kMore summary refers to several lines, so it carries no line number.
  if (warning.kind != Kind::kMore) {
    where += "line " + std::to_string(warning.lineNumber) + ": ";
  }
  // The name is passed through spell before quoting, so it appears as the reader will see it
  // elsewhere.
  const std::string name = "'" + spell(warning.name) + "'";
  switch (warning.kind) {
    case Kind::kNoEmptyLine:
      return where +
             "\"->\" in a table line, and no empty line ends the tables: did "
             "you forget the empty line between tables and dependencies? "
             "Every line was read as a table, so there are no dependencies";
    case Kind::kArrowInTable:
      return where +
             "\"->\" in a table line: is this a dependency? Dependencies go "
             "after the empty line that ends the tables";
    case Kind::kNameWithMark:
      return where + "the name " + name + " holds \"" + warning.mark +
             "\": this format separates names by commas only, without "
             "braces, parentheses, \"=\" or arrows inside names (A,B->C)";
    case Kind::kNameWithSpace:
      return where + "the name " + name +
             " starts or ends with a space: a space next to a comma or an "
             "arrow belongs to the name; remove it unless it is meant";
    case Kind::kIgnoredLine:
      return where +
             "ignored, though it holds \"->\": an empty line above it ends "
             "the dependencies; remove that line to read it as one";
    case Kind::kTableIsTheRelation:
      return where + "table " + std::to_string(warning.table) +
             " holds every attribute beside other tables: is this the "
             "relation itself? List only the tables of the decomposition";
    case Kind::kRelationIsTheUnion:
      return where + name +
             " is numbered like the relations after it, so it is read as one "
             "of the tables, not as the relation: the relation is the union "
             "of the tables";
    case Kind::kMore:
      return std::to_string(warning.count) +
             " more lines like the ones warned about above";
    // kCount falls through to the empty string.
    case Kind::kCount:
      break;
  }
  return "";
}

}  // namespace

// Describes how a data table was read: its format, its encoding, whether a byte order mark was
// dropped, its row and column counts, and any skipped empty lines.
std::string dataReadingText(const notation::DataTable& table) {
  const notation::DataReading& reading = table.reading;
  std::string text;
  if (reading.format == notation::DataReading::Format::kJoinTable) {
    text = "the table " + table.name + " of tablejoin's format";
  } else {
    // Only ';' and tab get their own names; any other separator is reported as commas.
    text = std::string("CSV, fields separated by ") +
           (reading.separator == ';'    ? "semicolons"
            : reading.separator == '\t' ? "tabs"
                                        : "commas");
  }
  text += reading.iso88592 ? ", ISO 8859-2 (not UTF-8)" : ", UTF-8";
  if (reading.byteOrderMark) text += " without its byte order mark";
  const std::size_t rows = table.data.rowCount;
  // Exactly one row is written in the singular, and every other count, zero included, in the
  // plural.
  text += ": " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
          " of " + std::to_string(table.columns.size()) + " columns";
  // The skipped-lines clause appears only when at least one empty line was skipped.
  if (reading.emptyLines > 0) {
    text += ", " + std::to_string(reading.emptyLines) + " empty " +
            (reading.emptyLines == 1 ? "line" : "lines") + " skipped";
  }
  return text;
}

std::string emptyCellsText(bool nullDistinct) {
  return nullDistinct ? "each equal to no other cell (--null-distinct)"
                      : "equal to each other";
}

// checked.index selects from the multivalued or the functional list, following
// checked.multivalued, so it must be valid for that list. result.rows must hold at least two
// zero-based row numbers, which are printed one-based.
std::string dataFailureText(const Spelling& spell,
                            const DataDependencyAnswer& checked) {
  const design::Schema& schema = spell.schema();
  const design::Dependency& dependency =
      checked.multivalued ? schema.multivalued()[checked.index]
                          : schema.dependencies()[checked.index];
  const std::string first = std::to_string(checked.result.rows[0] + 1);
  const std::string second = std::to_string(checked.result.rows[1] + 1);
  if (!checked.multivalued) {
    return "rows " + first + " and " + second + " agree on " +
           spell.set(dependency.left) + " but not on " +
           spell.set(dependency.right);
  }
  // For a multivalued failure, the missing row is the one taking the first row's values on the
  // left and right sides and the second row's values elsewhere.
  return "rows " + first + " and " + second + " agree on " +
         spell.set(dependency.left) + ", but no row has row " + first +
         "'s values on " + spell.set(dependency.left | dependency.right) +
         " with row " + second + "'s on the rest: that row is missing";
}

// Row indexes are zero-based and printed one-based: 0 and 4 read as rows 1 and 5.
std::string duplicateRowsText(std::size_t first, std::size_t second) {
  return "rows " + std::to_string(first + 1) + " and " +
         std::to_string(second + 1) +
         " are equal in every column, so no set of columns is a key";
}

// Outside exercise notation the letters flag is not consulted. A byte order mark only appends a
// note.
std::string readingDescription(const Answers& answers) {
  const std::string notation =
      !answers.exercise        ? "strict format"
      : answers.lettersAsNames ? "exercise notation, one letter per attribute"
                               : "exercise notation, names as words";
  if (!answers.byteOrderMark) return notation;
  return notation + ", without the UTF-8 byte order mark it starts with";
}

// Each entry pairs the input file index with its warning, and the original order is kept.
std::vector<std::string> readingWarningTexts(
    const Answers& answers, std::string (*spell)(const std::string&)) {
  std::vector<std::string> texts;
  for (const auto& [input, warning] : answers.readingWarnings) {
    texts.push_back(readingWarningText(input, warning, spell));
  }
  return texts;
}

// Returns nothing when no synthesis was done. Position d in the preservation results matches
// dependency d of the schema, and dependencies are always spelled plainly here.
std::vector<std::string> lostInSynthesisTexts(const Answers& answers) {
  std::vector<std::string> texts;
  if (!answers.synthesis) return texts;
  const PlainSpelling spell(answers.schema);
  const auto& preservation = answers.synthesis->preservation;
  for (std::size_t d = 0; d < preservation.size(); ++d) {
    if (preservation[d].preserved) continue;
    texts.push_back("the decomposition does not preserve dependency " +
                    std::to_string(d) + ", " +
                    spell.dependency(answers.schema.dependencies()[d]));
  }
  return texts;
}

// Reading warnings come first, then analysis warnings, then part warnings, each group in its
// stored order.
std::vector<std::string> warningTexts(
    const Answers& answers, std::string (*spell)(const std::string&)) {
  std::vector<std::string> texts = readingWarningTexts(answers, spell);
  for (const design::Warning& warning : answers.warnings) {
    texts.push_back(
        warningText(warning, answers.schema, answers.exercise, spell));
  }
  for (const PartsWarning& warning : answers.partWarnings) {
    texts.push_back(partsWarningText(warning));
  }
  return texts;
}

}  // namespace fdtools::report
