#include "design/Keys.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace fdtools::design {
namespace {

// Keys found so far, as their attributes outside the core (which every key
// holds) in a trie, for the test "does a known key lie inside S" that the
// enumeration asks once per key and dependency: a search follows only the
// branches whose attribute is in S.
class KeyTrie {
 public:
  KeyTrie() : nodes(1) {}

  void add(const std::vector<int>& ids) {
    std::size_t node = 0;
    for (const int id : ids) {
      std::size_t child = 0;
      for (const auto& [label, index] : nodes[node].children) {
        if (label == id) child = index;
      }
      if (child == 0) {
        child = nodes.size();
        nodes[node].children.emplace_back(id, child);
        nodes.emplace_back();
      }
      node = child;
    }
    nodes[node].isKey = true;
  }

  bool containsKeyInside(const AttributeSet& set) { return search(0, set); }

  // Nodes visited by every search so far: work of the enumeration like
  // that of its closures.
  std::uint64_t work() const { return visits; }

 private:
  struct Node {
    bool isKey = false;
    std::vector<std::pair<int, std::size_t>> children;
  };

  bool search(std::size_t node, const AttributeSet& set) {
    ++visits;
    if (nodes[node].isKey) return true;
    for (const auto& [label, child] : nodes[node].children) {
      if (set.contains(label) && search(child, set)) return true;
    }
    return false;
  }

  std::vector<Node> nodes;
  std::uint64_t visits = 0;
};

// `dependencies` as they act on sets that hold `closed`, a set closed under
// them: X -> Y fires on closed u S exactly when X - closed lies in S, and
// adds only Y - closed. Those whose right side lies in `closed` add nothing
// and are left out.
std::vector<Dependency> relativeTo(const std::vector<Dependency>& dependencies,
                                   const AttributeSet& closed) {
  std::vector<Dependency> relative;
  for (const Dependency& dependency : dependencies) {
    if (dependency.right.isSubsetOf(closed)) continue;
    relative.push_back({dependency.left - closed, dependency.right - closed});
  }
  return relative;
}

class KeyFinder {
 public:
  KeyFinder(int attributeCount, const AttributeSet& universe,
            const std::vector<Dependency>& dependencies)
      : dependencies(dependencies),
        core(universe),
        rightOnly(attributeCount),
        byRight(static_cast<std::size_t>(attributeCount)),
        seenStamp(dependencies.size(), 0) {
    AttributeSet left(attributeCount);
    for (std::size_t d = 0; d < dependencies.size(); ++d) {
      left |= dependencies[d].left;
      core -= dependencies[d].right;
      const AttributeSet& right = dependencies[d].right;
      for (int a = right.first(); a >= 0; a = right.next(a)) {
        byRight[a].push_back(d);
      }
    }
    rightOnly = universe - core - left;
    ClosureIndex whole(attributeCount, dependencies);
    const AttributeSet coreClosure = whole.closure(core);
    fromCore = coreClosure - core;
    work_ = whole.work();
    // Every superkey minimised holds the core, so every closure of the
    // minimisation starts from the core's: the walks need only what lies
    // outside it.
    index.emplace(attributeCount, relativeTo(dependencies, coreClosure));
  }

  // Attributes on no right side are in every key and need no test; those
  // on right sides only are in none: what they would give, the rest gives.
  // Every other one goes when the rest still determines it.
  // What the core determines goes at once: every superkey here holds the
  // core, so its closure keeps those attributes whatever else goes.
  AttributeSet minimize(AttributeSet superkey) {
    superkey -= rightOnly;
    superkey -= fromCore;
    // The superkey is the core and `rest`; a leaves it when the core's
    // closure with the rest, a taken out, reaches a: when the relative
    // dependencies reach it from the rest alone.
    AttributeSet rest = superkey - core;
    const AttributeSet middle = rest;
    for (int a = middle.first(); a >= 0; a = middle.next(a)) {
      rest.erase(a);
      const AttributeSet single =
          AttributeSet::of(index->attributeCount(), {a});
      if (index->implies(rest, single)) {
        superkey.erase(a);
      } else {
        rest.insert(a);
      }
    }
    return superkey;
  }

  // The superkeys X u (K - Y) of K and every dependency X -> Y whose right
  // side meets K, each once per dependency.
  template <typename Visit>
  bool forEachCandidate(const AttributeSet& key, Visit visit) {
    ++stamp;
    const AttributeSet middle = key - core;
    for (int a = middle.first(); a >= 0; a = middle.next(a)) {
      for (const std::size_t d : byRight[a]) {
        if (seenStamp[d] == stamp) continue;
        seenStamp[d] = stamp;
        if (!visit((key - dependencies[d].right) | dependencies[d].left)) {
          return false;
        }
      }
    }
    return true;
  }

  std::vector<int> outsideCore(const AttributeSet& key) const {
    return (key - core).ids();
  }

  std::uint64_t work() const { return work_ + index->work(); }
  const AttributeSet& inEveryKey() const { return core; }
  const AttributeSet& inNoKey() const { return rightOnly; }

 private:
  const std::vector<Dependency>& dependencies;
  // Over the dependencies relative to the core's closure.
  std::optional<ClosureIndex> index;
  // The closure of the core.
  std::uint64_t work_ = 0;
  AttributeSet core;
  // The closure of the core, less the core.
  AttributeSet fromCore;
  AttributeSet rightOnly;
  std::vector<std::vector<std::size_t>> byRight;
  // The dependencies a key has visited, by the key's stamp.
  std::vector<std::uint64_t> seenStamp;
  std::uint64_t stamp = 0;
};

// `keys`, which all hold `core`, in list order (see AttributeSet::listOrder),
// each key's ids read once rather than at every comparison. Two sorted
// lists of one size first differ at the smallest id that only one of them
// holds, so the ids outside the core order them alike.
void sortKeys(std::vector<AttributeSet>& keys, const AttributeSet& core) {
  std::vector<std::vector<int>> ids;
  ids.reserve(keys.size());
  for (const AttributeSet& key : keys) ids.push_back((key - core).ids());
  std::vector<std::size_t> order(keys.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (ids[a].size() != ids[b].size()) return ids[a].size() < ids[b].size();
    return ids[a] < ids[b];
  });
  std::vector<AttributeSet> sorted;
  sorted.reserve(keys.size());
  for (const std::size_t k : order) sorted.push_back(std::move(keys[k]));
  keys = std::move(sorted);
}

}  // namespace

KeySet findKeys(int attributeCount, const AttributeSet& universe,
                const std::vector<Dependency>& dependencies, int maxKeys,
                WorkBudget& budget) {
  const std::uint64_t workBudget = budget.left;
  KeyFinder finder(attributeCount, universe, dependencies);
  KeyTrie trie;
  std::vector<AttributeSet> keys;
  const auto add = [&](const AttributeSet& key) {
    trie.add(finder.outsideCore(key));
    keys.push_back(key);
  };
  KeySet result;
  add(finder.minimize(universe));
  for (std::size_t k = 0; k < keys.size() && !result.stop; ++k) {
    // Copied: adding a key may move the stored ones.
    const AttributeSet key = keys[k];
    finder.forEachCandidate(key, [&](const AttributeSet& superkey) {
      // Checked for every candidate: most are dismissed by the trie, and
      // that search is work too.
      if (finder.work() + trie.work() > workBudget) {
        result.stop = Stop{Stop::Search::kKeys, Stop::Limit::kWorkBudget};
        return false;
      }
      if (trie.containsKeyInside(superkey)) return true;
      if (static_cast<int>(keys.size()) >= maxKeys) {
        result.stop = Stop{Stop::Search::kKeys, Stop::Limit::kMaxKeys,
                           static_cast<std::size_t>(maxKeys)};
        return false;
      }
      add(finder.minimize(superkey));
      return true;
    });
  }
  result.keys = std::move(keys);
  sortKeys(result.keys, finder.inEveryKey());
  result.prime = AttributeSet(attributeCount);
  for (const AttributeSet& key : result.keys) result.prime |= key;
  result.inEveryKey = finder.inEveryKey();
  result.inNoKey = finder.inNoKey();
  budget.spend(finder.work() + trie.work());
  return result;
}

std::optional<KeyParts> keyParts(int attributeCount,
                                 const AttributeSet& universe,
                                 const std::vector<Dependency>& dependencies,
                                 int maxKeys, WorkBudget& budget) {
  // Union-find over the attributes of each dependency.
  std::vector<int> parent(static_cast<std::size_t>(attributeCount));
  for (int a = 0; a < attributeCount; ++a) parent[a] = a;
  const auto root = [&](int a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  };
  std::vector<char> used(static_cast<std::size_t>(attributeCount), 0);
  for (const Dependency& dependency : dependencies) {
    const AttributeSet both = dependency.left | dependency.right;
    const int first = both.first();
    for (int a = first; a >= 0; a = both.next(a)) {
      used[a] = 1;
      parent[root(a)] = root(first);
    }
  }
  KeyParts parts;
  parts.partOf.assign(static_cast<std::size_t>(attributeCount), -1);
  parts.alone = AttributeSet(attributeCount);
  std::vector<int> partOfRoot(static_cast<std::size_t>(attributeCount), -1);
  std::vector<AttributeSet> members;
  for (int a = universe.first(); a >= 0; a = universe.next(a)) {
    if (!used[a]) {
      parts.alone.insert(a);
      continue;
    }
    int& part = partOfRoot[root(a)];
    if (part < 0) {
      part = static_cast<int>(members.size());
      members.emplace_back(attributeCount);
    }
    members[part].insert(a);
    parts.partOf[a] = part;
  }
  std::vector<std::vector<Dependency>> within(members.size());
  for (const Dependency& dependency : dependencies) {
    const int part = parts.partOf[(dependency.left | dependency.right).first()];
    within[part].push_back(dependency);
  }
  parts.prime_ = parts.alone;
  parts.firstKey_ = parts.alone;
  for (std::size_t p = 0; p < members.size(); ++p) {
    KeySet keys =
        findKeys(attributeCount, members[p], within[p], maxKeys, budget);
    if (keys.stop) return std::nullopt;
    parts.prime_ |= keys.prime;
    parts.firstKey_ |= keys.keys.front();
    parts.keysOfPart.push_back(std::move(keys.keys));
  }
  return parts;
}

std::optional<AttributeSet> KeyParts::keyHoldingProperly(
    const AttributeSet& part) const {
  // Each part of the relation that `part` meets must have a key holding
  // what `part` has there; the others give their first.
  AttributeSet key = alone;
  for (std::size_t p = 0; p < keysOfPart.size(); ++p) {
    const AttributeSet* chosen = &keysOfPart[p].front();
    for (const AttributeSet& candidate : keysOfPart[p]) {
      bool holds = true;
      for (int a = part.first(); a >= 0 && holds; a = part.next(a)) {
        holds = partOf[a] != static_cast<int>(p) || candidate.contains(a);
      }
      if (holds) {
        chosen = &candidate;
        break;
      }
      chosen = nullptr;
    }
    if (chosen == nullptr) return std::nullopt;
    key |= *chosen;
  }
  // A key never holds another key properly: `part` being one, none does.
  if (!part.isSubsetOf(key) || key == part) return std::nullopt;
  return key;
}

StepList<KeyProof> keyProofs(ClosureIndex& index, const AttributeSet& universe,
                             const KeySet& keys) {
  StepList<KeyProof> proofs;
  std::size_t closures = 0;
  for (const AttributeSet& key : keys.keys) {
    // The closures cost time even when the proof is then too long to keep.
    closures += static_cast<std::size_t>(key.size()) + 1;
    if (closures > kMaxSteps) {
      proofs.cut();
      break;
    }
    KeyProof proof;
    proof.key = key;
    proof.closure = index.closure(key) & universe;
    std::size_t names =
        static_cast<std::size_t>(key.size() + proof.closure.size());
    for (int a = key.first(); a >= 0; a = key.next(a)) {
      AttributeSet smaller = key;
      smaller.erase(a);
      proof.without.emplace_back(a, index.closure(smaller) & universe);
      names += static_cast<std::size_t>(proof.without.back().second.size()) + 1;
    }
    if (!proofs.add(std::move(proof), names)) break;
  }
  return proofs;
}

std::optional<AttributeSet> keyHolding(
    ClosureIndex& index, const std::vector<Dependency>& dependencies,
    const AttributeSet& universe, const AttributeSet& nonPrime,
    const AttributeSet& part, WorkBudget& budget) {
  if (part.intersects(nonPrime)) return std::nullopt;
  const std::uint64_t closures = index.work();
  std::uint64_t passes = 0;
  AttributeSet key = universe - nonPrime;
  if (!index.implies(key, universe)) key = universe;
  // What `part` follows from goes first, so that `part` is left needed.
  AttributeSet before = part;
  for (bool grew = true; grew; ++passes) {
    grew = false;
    for (const Dependency& dependency : dependencies) {
      if (dependency.right.intersects(before) &&
          !dependency.left.isSubsetOf(before)) {
        before |= dependency.left;
        grew = true;
      }
    }
  }
  const auto drop = [&](const AttributeSet& candidates) {
    for (int b = candidates.first(); b >= 0; b = candidates.next(b)) {
      if (!key.contains(b)) continue;
      key.erase(b);
      if (!index.implies(key, universe)) key.insert(b);
    }
  };
  drop((before & key) - part);
  drop(key - part);
  bool needed = true;
  for (int a = part.first(); a >= 0 && needed; a = part.next(a)) {
    AttributeSet without = key;
    without.erase(a);
    needed = !index.implies(without, universe);
  }
  budget.spend(index.work() - closures + passes * dependencies.size());
  if (!needed) return std::nullopt;
  return key;
}

Primality primalityOf(ClosureIndex& index,
                      const std::vector<Dependency>& dependencies,
                      const AttributeSet& universe, const KeySet& keys,
                      WorkBudget& budget) {
  // What it may spend, all told: `budget` is spent as it goes.
  const std::uint64_t workBudget = budget.left;
  const std::uint64_t start = budget.spent;
  Primality result;
  result.prime = keys.prime;
  if (keys.complete()) {
    result.nonPrime = universe - keys.prime;
    return result;
  }
  // Every key holds the core, so what the core determines is in none.
  result.nonPrime =
      keys.inNoKey |
      ((index.closure(keys.inEveryKey) & universe) - keys.inEveryKey);
  result.prime |= keys.inEveryKey;
  const int n = index.attributeCount();
  std::vector<std::vector<std::size_t>> byLeft(static_cast<std::size_t>(n));
  for (std::size_t d = 0; d < dependencies.size(); ++d) {
    const AttributeSet& left = dependencies[d].left;
    for (int b = left.first(); b >= 0; b = left.next(b)) byLeft[b].push_back(d);
  }
  std::vector<char> used(dependencies.size());
  const AttributeSet unknown = universe - result.prime - result.nonPrime;
  for (int a = unknown.first(); a >= 0; a = unknown.next(a)) {
    if (budget.spent - start > workBudget) break;
    if (result.prime.contains(a)) continue;
    // What follows, through any dependency, from a and what it reaches: a
    // key K holding a gets every other attribute without it, since their
    // derivations from K need nothing downstream of a. So if the rest
    // determines a, K - {a} is a superkey and a is in no key; and if the
    // rest with a is a superkey, minimising it keeps a: a is prime.
    AttributeSet downstream = AttributeSet::of(n, {a});
    std::vector<int> queue = {a};
    std::fill(used.begin(), used.end(), 0);
    while (!queue.empty()) {
      const int b = queue.back();
      queue.pop_back();
      for (const std::size_t d : byLeft[b]) {
        budget.spend(1);
        if (used[d]) continue;
        used[d] = 1;
        const AttributeSet fresh = dependencies[d].right - downstream;
        downstream |= fresh;
        for (int c = fresh.first(); c >= 0; c = fresh.next(c)) {
          queue.push_back(c);
        }
      }
    }
    const std::uint64_t before = index.work();
    const AttributeSet rest = index.closure(universe - downstream) & universe;
    if (rest.contains(a)) {
      result.nonPrime.insert(a);
    } else if (index.implies(rest | AttributeSet::of(n, {a}), universe)) {
      result.prime.insert(a);
    }
    budget.spend(index.work() - before +
                 static_cast<std::uint64_t>(dependencies.size()) / 64);
    if (result.known(a)) continue;
    if (const std::optional<AttributeSet> key =
            keyHolding(index, dependencies, universe, result.nonPrime,
                       AttributeSet::of(n, {a}), budget)) {
      result.prime |= *key;
    }
  }
  return result;
}

}  // namespace fdtools::design
