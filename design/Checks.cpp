/*
 * Grades answers by their properties rather than their text. nonImplied tests each dependency of
 * one set against a closure index of the other, in both directions. checkCover builds on
 * nonImplied, then adds the single-right-side, extraneous-attribute and redundancy tests over one
 * index of the cover. checkDecomposition runs the lossless-join chase, then preservation, then
 * each table's normal form, reading from and filling the audit's cover, index, table forms and
 * budget. A stop that leaves a part undecided returns early, marked with the part and the table,
 * so the failure list is then incomplete.
 */
#include "design/Checks.h"

#include <optional>

#include "design/Audit.h"
#include "design/BcnfTest.h"
#include "design/ClosureIndex.h"
#include "design/DecompositionAnalysis.h"
#include "design/Keys.h"
#include "design/Limits.h"

namespace fdtools::design {
namespace {

// Builds one closure index over `others` and appends a witness, tagged with `from` and the
// position in `these`, for each dependency of `these` whose left side does not imply its right
// side there.
void addNonImplied(int attributeCount, const std::vector<Dependency>& these,
                   const std::vector<Dependency>& others, FileSide from,
                   std::vector<ImplicationWitness>& witnesses) {
  ClosureIndex index(attributeCount, others);
  for (std::size_t i = 0; i < these.size(); ++i) {
    if (!index.implies(these[i].left, these[i].right)) {
      witnesses.push_back({from, static_cast<int>(i)});
    }
  }
}

}  // namespace

const char* propertyName(CoverProperty property) {
  switch (property) {
    case CoverProperty::kEquivalent:
      return "equivalent";
    case CoverProperty::kSingleRightSide:
      return "single-right-side";
    case CoverProperty::kNoExtraneousAttribute:
      return "no-extraneous-attribute";
    case CoverProperty::kNoRedundantDependency:
      return "no-redundant-dependency";
  }
  // Reached only for a value that matches none of the cases above.
  return "";
}

const char* propertyName(DecompositionProperty property) {
  switch (property) {
    case DecompositionProperty::kLossless:
      return "lossless";
    case DecompositionProperty::kPreserving:
      return "preserving";
    case DecompositionProperty::k3nf:
      return "3NF";
    case DecompositionProperty::k4nf:
      return "4NF";
    case DecompositionProperty::kBcnf:
      return "BCNF";
  }
  return "";
}

std::vector<ImplicationWitness> nonImplied(
    int attributeCount, const std::vector<Dependency>& first,
    const std::vector<Dependency>& second) {
  std::vector<ImplicationWitness> witnesses;
  addNonImplied(attributeCount, first, second, FileSide::kFirst, witnesses);
  addNonImplied(attributeCount, second, first, FileSide::kSecond, witnesses);
  return witnesses;
}

std::vector<CoverFailure> checkCover(int attributeCount,
                                     const std::vector<Dependency>& given,
                                     const std::vector<Dependency>& cover) {
  std::vector<CoverFailure> failures;
  // Equivalence failures come first, those of `given` before those of `cover`, in the order
  // nonImplied gives them.
  for (const ImplicationWitness& w : nonImplied(attributeCount, given, cover)) {
    failures.push_back({CoverProperty::kEquivalent, w.from, w.index, -1});
  }
  for (std::size_t i = 0; i < cover.size(); ++i) {
    // A cover dependency whose right side has zero or two or more attributes fails here once.
    if (cover[i].right.size() != 1) {
      failures.push_back({CoverProperty::kSingleRightSide, FileSide::kSecond,
                          static_cast<int>(i), -1});
    }
  }
  // One index over the whole cover serves both remaining tests.
  ClosureIndex index(attributeCount, cover);
  for (std::size_t i = 0; i < cover.size(); ++i) {
    const AttributeSet& left = cover[i].left;
    // Each attribute of a left side is tried on its own. For {A,B} -> C, if {B} implies C then A
    // is reported, and if {A} also implies C then B is reported too, so one dependency can fail
    // once per attribute.
    for (int a = left.first(); a >= 0; a = left.next(a)) {
      AttributeSet smaller = left;
      smaller.erase(a);
      if (index.implies(smaller, cover[i].right)) {
        failures.push_back({CoverProperty::kNoExtraneousAttribute,
                            FileSide::kSecond, static_cast<int>(i), a});
      }
    }
  }
  for (std::size_t i = 0; i < cover.size(); ++i) {
    // The third argument leaves dependency i out, as reduce does when testing redundancy, so this
    // asks whether the rest of the cover implies it.
    if (index.implies(cover[i].left, cover[i].right, static_cast<int>(i))) {
      failures.push_back({CoverProperty::kNoRedundantDependency,
                          FileSide::kSecond, static_cast<int>(i), -1});
    }
  }
  return failures;
}

DecompositionCheck checkDecomposition(Audit& audit,
                                      std::optional<NormalFormName> form) {
  const Schema& schema = audit.schema();
  DecompositionCheck result;
  result.chase =
      losslessJoin(schema.attributeCount(), schema.tables(), audit.cover(),
                   Tableau::kIfLossy, schema.multivalued());
  // A chase stopped at its row limit decides nothing, so the check returns at once with no
  // failures, marked as stopped in the lossless join.
  if (result.chase.undecided) {
    result.undecided = result.chase.undecided;
    result.undecided->part = Stop::Part::kLosslessJoin;
    return result;
  }
  if (!result.chase.lossless) {
    result.failures.push_back(
        {DecompositionProperty::kLossless, -1, -1, {}, {}, false, {}});
  }
  // The verdicts and what is missing, without the passes of each test.
  const std::vector<DependencyPreservation> preservation = preservationOf(
      schema.tables(), audit.index(), schema.dependencies(), true);
  for (std::size_t i = 0; i < preservation.size(); ++i) {
    if (preservation[i].preserved) continue;
    result.failures.push_back(
        {DecompositionProperty::kPreserving, static_cast<int>(i), -1,
         schema.dependencies()[i], preservation[i].missing, false,
         preservation[i].reached});
  }
  if (!form) return result;
  // 3NF is graded for any form other than 4NF and BCNF.
  const DecompositionProperty property =
      *form == NormalFormName::k4nf    ? DecompositionProperty::k4nf
      : *form == NormalFormName::kBcnf ? DecompositionProperty::kBcnf
                                       : DecompositionProperty::k3nf;
  const std::vector<NormalFormResult>& tables = audit.tableForms();
  // A table too wide to analyse whole may still be shown in BCNF, or out
  // of it, without its projection; BCNF implies 3NF.
  std::optional<BcnfTester> tester;
  WorkBudget& budget = audit.budget();
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const NormalFormResult& relation = tables[t];
    // Without MVDs, a table left undecided gets the BCNF tester, built only once. A BCNF verdict
    // passes the table for every form. A violation fails BCNF or 4NF with its dependency, but for
    // 3NF it proves nothing and falls through to the undecided stop below.
    if (relation.undecided && !schema.hasMultivalued()) {
      if (!tester)
        tester.emplace(schema.attributeCount(), audit.cover(), audit.index());
      const BcnfEvidence evidence = tester->test(relation.attributes, budget);
      if (evidence.verdict == BcnfEvidence::Verdict::kInBcnf) continue;
      if (evidence.verdict == BcnfEvidence::Verdict::kViolated &&
          *form != NormalFormName::k3nf) {
        result.failures.push_back({property,
                                   -1,
                                   static_cast<int>(t),
                                   evidence.violation,
                                   {},
                                   false,
                                   {}});
        continue;
      }
    }
    // Any table still undecided ends the check here, naming the table, so later tables go
    // ungraded.
    if (relation.undecided) {
      result.undecided = relation.undecided;
      result.undecided->part = Stop::Part::kTable;
      result.undecided->table = static_cast<int>(t);
      return result;
    }
    for (const Violation& violation : relation.violations) {
      // Without MVDs no form above BCNF is listed, and then 4NF is BCNF.
      const bool breaks =
          violation.breaks(*form) || (*form == NormalFormName::k4nf &&
                                      violation.breaks(NormalFormName::kBcnf));
      if (!breaks) continue;
      result.failures.push_back({property,
                                 -1,
                                 static_cast<int>(t),
                                 violation.dependency,
                                 {},
                                 violation.multivalued,
                                 {}});
      // Only the first violation that breaks the form is reported for each table.
      break;
    }
  }
  return result;
}

}  // namespace fdtools::design
