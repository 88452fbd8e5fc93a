/*
 * Decides a table's normal form without projecting its dependencies. A BCNF pair test may settle
 * BCNF; otherwise the code finds the attributes in every key, shrinks the table to one key, and
 * looks for a part of that key whose closure reaches a non-prime attribute, which settles 1NF.
 * Every closure goes through TableClosures, which charges the index's work to one budget shared by
 * all the helpers. Once that budget is empty, each later call gives nullopt and the result falls
 * back to undecided.
 */
#include "design/FormEvidence.h"

#include <string>
#include <utility>

#include "design/BcnfTest.h"

namespace fdtools::design {
namespace {

// Closures of parts of one table under F, each charged to the budget and
// refused once it is spent.
class TableClosures {
 public:
  TableClosures(const AttributeSet& table, ClosureIndex& index,
                WorkBudget& budget)
      : table(table), index(index), budget(budget) {}

  int attributeCount() const { return index.attributeCount(); }

  bool spent() const { return budget.left == 0; }

  // Whether `part` determines `goal`; nullopt once the budget is spent.
  std::optional<bool> implies(const AttributeSet& part,
                              const AttributeSet& goal) {
    if (spent()) return std::nullopt;
    // The index counts its work cumulatively, so the difference across the call is what this one
    // question cost.
    const std::uint64_t before = index.work();
    const bool holds = index.implies(part, goal);
    budget.spend(index.work() - before);
    return holds;
  }

  std::optional<AttributeSet> closureWithin(const AttributeSet& part) {
    if (spent()) return std::nullopt;
    const std::uint64_t before = index.work();
    AttributeSet reached = index.closure(part) & table;
    budget.spend(index.work() - before);
    return reached;
  }

 private:
  const AttributeSet& table;
  ClosureIndex& index;
  WorkBudget& budget;
};

// The attributes of `table` in every one of its keys: those the rest of
// it does not determine.
std::optional<AttributeSet> inEveryKey(const AttributeSet& table,
                                       TableClosures& closures) {
  AttributeSet core(closures.attributeCount());
  // An attribute is in every key when the rest of the table cannot derive it: for ABC with A -> B,
  // BC misses A and AB misses C, but AC gives B, so the core is AC.
  for (int a = table.first(); a >= 0; a = table.next(a)) {
    AttributeSet rest = table;
    rest.erase(a);
    const std::optional<bool> determined = closures.implies(
        rest, AttributeSet::of(closures.attributeCount(), {a}));
    if (!determined) return std::nullopt;
    if (!*determined) core.insert(a);
  }
  return core;
}

// A key of `table`: the table less whatever the rest still determines,
// taken away one attribute at a time. Those in every key stay anyway.
std::optional<AttributeSet> oneKey(const AttributeSet& table,
                                   const AttributeSet& core,
                                   TableClosures& closures) {
  AttributeSet key = table;
  const AttributeSet others = table - core;
  // Only attributes outside the core are tried; each is dropped and put back if the smaller set no
  // longer determines the table, so what remains is minimal: with A -> B, dropping B leaves AC,
  // which still reaches ABC, so the key is AC.
  for (int a = others.first(); a >= 0; a = others.next(a)) {
    key.erase(a);
    const std::optional<bool> still = closures.implies(key, table);
    if (!still) return std::nullopt;
    if (!*still) key.insert(a);
  }
  return key;
}

// Enough to prove the table in 1NF only: part of `key` determining
// non-prime attributes, one violation for each.
std::vector<Violation> partialDependencies(const AttributeSet& key,
                                           const AttributeSet& nonPrime,
                                           TableClosures& closures) {
  std::vector<Violation> found;
  // One violation proves 1NF, so the loop ends after the first attribute whose removal exposes
  // any; a spent budget breaks out and keeps what was already found.
  for (int a = key.first(); a >= 0 && found.empty(); a = key.next(a)) {
    AttributeSet part = key;
    part.erase(a);
    const std::optional<AttributeSet> reached = closures.closureWithin(part);
    if (!reached) break;
    const AttributeSet partial = *reached & nonPrime;
    for (int b = partial.first(); b >= 0; b = partial.next(b)) {
      found.push_back(
          {{part, AttributeSet::of(closures.attributeCount(), {b})},
           {NormalFormName::kBcnf, NormalFormName::k3nf, NormalFormName::k2nf},
           false,
           {*reached, false, key}});
    }
  }
  return found;
}

}  // namespace

NormalFormResult formByEvidence(const AttributeSet& table, int attributeCount,
                                const std::vector<Dependency>& cover,
                                ClosureIndex& index, const Stop& projectionStop,
                                WorkBudget& budget) {
  // The grant goes into a local budget used by every helper, and finish charges the caller only
  // what was actually used.
  const std::uint64_t granted = budget.share(kEvidenceWorkBudget);
  WorkBudget own{granted};
  const auto finish = [&](NormalFormResult result) {
    budget.spend(granted - own.left);
    return result;
  };
  const auto undecided = [&](Stop::Unknown unknown = Stop::Unknown::kNothing) {
    Stop stop = projectionStop;
    stop.unknown = unknown;
    return finish(undecidedRelation(table, stop));
  };
  BcnfTester tester(attributeCount, cover, index);
  // The pair test draws on the same local budget, so it can leave less for the key search that
  // follows.
  const BcnfEvidence bcnf = tester.test(table, own);
  TableClosures closures(table, index, own);
  const std::optional<AttributeSet> core = inEveryKey(table, closures);
  const std::optional<AttributeSet> key =
      core ? oneKey(table, *core, closures) : std::nullopt;
  // Without a key no form can be stated, so running out of budget before one is found gives
  // undecided.
  if (!key) return undecided();

  NormalFormResult result;
  result.attributes = table;
  result.coverStopped = projectionStop;
  result.keys.keys = {*key};
  result.keys.stop = Stop{Stop::Search::kKeys, Stop::Limit::kUnprojected};
  result.keys.prime = *key;
  if (bcnf.verdict == BcnfEvidence::Verdict::kInBcnf) {
    result.form = NormalFormName::kBcnf;
    return finish(std::move(result));
  }
  const std::optional<AttributeSet> reached = closures.closureWithin(*core);
  if (!reached) return undecided();
  // Non-prime: reached from the core without being in it, since a key holding such an attribute
  // would not be minimal.
  const AttributeSet nonPrime = *reached - *core;
  result.violations = partialDependencies(*key, nonPrime, closures);
  if (!result.violations.empty()) {
    result.form = NormalFormName::k1nf;
    return finish(std::move(result));
  }
  // No partial dependency was found; a BCNF violation from the pair test then decides which form
  // stays unknown, by whether its right side meets the non-prime attributes.
  if (bcnf.verdict != BcnfEvidence::Verdict::kViolated) return undecided();
  return undecided(bcnf.violation.right.intersects(nonPrime)
                       ? Stop::Unknown::kSecondForm
                       : Stop::Unknown::kThirdForm);
}

}  // namespace fdtools::design
