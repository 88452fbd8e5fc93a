// Candidate keys by Lucchesi and Osborn's enumeration: from a key K and a
// dependency X -> Y that meets K, X u (K - Y) is a superkey; minimised, it
// is a key, new unless a known key lies inside it. Polynomial per key, where
// trying every subset would be exponential in the attributes.
#ifndef DESIGN_KEYS_H_
#define DESIGN_KEYS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/AttributeSet.h"
#include "design/ClosureIndex.h"
#include "design/Limits.h"
#include "design/Schema.h"
#include "design/Steps.h"
#include "design/Stop.h"

namespace fdtools::design {

struct KeySet {
  bool complete() const { return !stop; }
  // By size, then by their ids (so by their names) element by element.
  std::vector<AttributeSet> keys;
  AttributeSet prime;
  // Set when the enumeration stopped at a limit (the key limit, the work
  // budget, or a projection that stopped, when one key was found from F
  // directly); then `keys` holds the first ones found, sorted, and `prime`
  // only their attributes.
  std::optional<Stop> stop;
  // Attributes of the universe on no right side, which every key holds,
  // and those on right sides only, which none holds.
  AttributeSet inEveryKey;
  AttributeSet inNoKey;
};

// Which attributes are prime, as far as can be told without every key:
// those of the keys found, and each other one for which a key holding it
// is found; non-prime those on right sides only and those the attributes
// in every key determine. With complete keys, exact.
struct Primality {
  AttributeSet prime;
  AttributeSet nonPrime;

  bool known(int attribute) const {
    return prime.contains(attribute) || nonPrime.contains(attribute);
  }
};

// The keys of a relation known part by part, without listing them: the
// dependencies split the attributes into parts that no dependency joins,
// and each key of the relation is one key of each part together with the
// attributes of no dependency. There may be many more keys than the parts
// have (their product), so what a normal form needs is asked of the parts.
class KeyParts {
 public:
  // Every prime attribute: those of some part's key, and those of no
  // dependency.
  const AttributeSet& prime() const { return prime_; }
  // A key of the relation.
  const AttributeSet& firstKey() const { return firstKey_; }
  // A key of the relation that holds `part` and more, if there is one.
  std::optional<AttributeSet> keyHoldingProperly(
      const AttributeSet& part) const;

 private:
  friend std::optional<KeyParts> keyParts(int, const AttributeSet&,
                                          const std::vector<Dependency>&, int,
                                          WorkBudget&);
  // Per attribute, its part, or -1 for those of no dependency.
  std::vector<int> partOf;
  std::vector<std::vector<AttributeSet>> keysOfPart;
  AttributeSet alone;
  AttributeSet prime_;
  AttributeSet firstKey_;
};

// The key parts of the relation on `universe` under `dependencies` (a
// minimal cover within it), each part's keys enumerated under `maxKeys`
// and `budget`; nullopt when a part's enumeration stops.
std::optional<KeyParts> keyParts(int attributeCount,
                                 const AttributeSet& universe,
                                 const std::vector<Dependency>& dependencies,
                                 int maxKeys, WorkBudget& budget);

// Why a key is one: its closure (every attribute of the universe) and,
// for each of its attributes, the closure without it (not all of them).
struct KeyProof {
  AttributeSet key;
  AttributeSet closure;
  std::vector<std::pair<int, AttributeSet>> without;
};

// The proofs of `keys.keys` in their order, under the dependencies of
// `index` and within `universe`. Each costs a closure per attribute of
// the key; the list stops at kMaxSteps closures in all.
StepList<KeyProof> keyProofs(ClosureIndex& index, const AttributeSet& universe,
                             const KeySet& keys);

// `index` is over the dependencies `keys` were found under. An attribute
// is prime iff some key holds it; for each one still unknown, a superkey
// holding it is minimised, removing first what it follows from, and when
// the attribute cannot go from the result, that is a key. Spends its work
// from `budget` and stops once it has spent what was left there; then some
// stay unknown.
Primality primalityOf(ClosureIndex& index,
                      const std::vector<Dependency>& dependencies,
                      const AttributeSet& universe, const KeySet& keys,
                      WorkBudget& budget);

// A key holding every attribute of `part`, found as primalityOf finds
// one, if that one try finds it; spends the work it did from `budget`
// (one try: it does not stop early).
std::optional<AttributeSet> keyHolding(
    ClosureIndex& index, const std::vector<Dependency>& dependencies,
    const AttributeSet& universe, const AttributeSet& nonPrime,
    const AttributeSet& part, WorkBudget& budget);

// The keys of the relation on `universe` under `dependencies` (attributes
// of both sides inside `universe`): at most `maxKeys` of them, and no more
// once the closures have done what was left of `budget` (see
// ClosureIndex::work), which they spend.
KeySet findKeys(int attributeCount, const AttributeSet& universe,
                const std::vector<Dependency>& dependencies, int maxKeys,
                WorkBudget& budget);

}  // namespace fdtools::design

#endif  // DESIGN_KEYS_H_
