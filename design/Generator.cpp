#include "design/Generator.h"

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "design/Audit.h"
#include "design/DecompositionAnalysis.h"

namespace fdtools::design {
namespace {

// Letters name the attributes while a variant is checked; its ids are
// theirs, since a schema numbers names in order.
constexpr int kMaxAttributes = 26;
constexpr int kMaxCount = 1000;
// Tables drawn for one schema before another schema is drawn.
constexpr int kTableDraws = 24;

// Reproducible on every platform: std::uniform_int_distribution is not
// the same in libstdc++ and libc++ (the page), mt19937_64 is.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::mt19937_64 engine_;
};

long long binomial(int n, int k) {
  long long result = 1;
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

// `size` distinct attributes out of `n`, none of `outside`.
AttributeSet drawSet(Random& random, int n, int size,
                     const AttributeSet& outside) {
  AttributeSet set(n);
  int room = n - static_cast<int>(outside.size());
  size = std::min(size, room);
  while (static_cast<int>(set.size()) < size) {
    const int a = random.below(n);
    if (!outside.contains(a)) set.insert(a);
  }
  return set;
}

// Dependencies that give a schema the shape asked, for the draw to build
// on: schemas with several keys, or exactly in 2NF or 3NF, are rare among
// dependencies drawn at random.
struct Plant {
  std::vector<Dependency> fds;
  // Keys of the shape: other left sides (and, for 4NF, every MVD's) often
  // hold one, so that they break no form and the shape stays the schema's.
  std::vector<AttributeSet> keys;
};

Plant planted(Random& random, const ExerciseProperties& asked) {
  const int n = asked.attributes;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int a = 0; a < n; ++a) order[static_cast<std::size_t>(a)] = a;
  for (int a = n - 1; a > 0; --a) {
    std::swap(order[static_cast<std::size_t>(a)],
              order[static_cast<std::size_t>(random.below(a + 1))]);
  }
  const auto set = [&](std::initializer_list<int> at) {
    AttributeSet result(n);
    for (const int i : at) result.insert(order[static_cast<std::size_t>(i)]);
    return result;
  };
  // What `key` (the first `size` in order) does not hold, from `from` on.
  const auto rest = [&](int from) {
    AttributeSet result(n);
    for (int a = from; a < n; ++a) {
      result.insert(order[static_cast<std::size_t>(a)]);
    }
    return result;
  };
  Plant plant;
  std::vector<Dependency>& fds = plant.fds;
  const auto keyed = [&](const AttributeSet& key, int from) {
    plant.keys.push_back(key);
    if (from < n) fds.push_back({key, rest(from)});
  };
  if (asked.form && n >= 3) {
    switch (*asked.form) {
      case NormalFormName::k1nf:  // A, a part of the key AB, determines C
        keyed(set({0, 1}), 3);
        fds.push_back({set({0}), set({2})});
        break;
      case NormalFormName::k2nf:  // A -> B -> C, transitive
        keyed(set({0}), 3);
        fds.push_back({set({0}), set({1})});
        fds.push_back({set({1}), set({2})});
        break;
      case NormalFormName::k3nf:  // AB -> C, C -> B: keys AB and AC
        keyed(set({0, 1}), 3);
        plant.keys.push_back(set({0, 2}));
        fds.push_back({set({0, 1}), set({2})});
        fds.push_back({set({2}), set({1})});
        break;
      default:  // BCNF, 4NF: A (and B, when A <-> B) determines the rest
        keyed(set({0}), 1);
        if (random.chance(50)) {
          fds.push_back({set({1}), set({0})});
          plant.keys.push_back(set({1}));
        }
        break;
    }
  } else if (asked.keys && *asked.keys > 1 && *asked.keys <= n) {
    // A cycle of single attributes, each a key: the first reaches the rest.
    for (int k = 0; k < *asked.keys; ++k) {
      fds.push_back({set({k}), set({(k + 1) % *asked.keys})});
      plant.keys.push_back(set({k}));
    }
    if (*asked.keys < n) fds.push_back({set({0}), rest(*asked.keys)});
  }
  return plant;
}

GeneratedVariant drawSchema(Random& random, const ExerciseProperties& asked) {
  const int n = asked.attributes;
  GeneratedVariant variant;
  variant.attributes = n;
  const int wanted = asked.dependencies > 0 ? asked.dependencies : n;
  const AttributeSet none(n);
  std::vector<AttributeSet> keys;
  if ((asked.form || asked.keys) && random.chance(50)) {
    Plant plant = planted(random, asked);
    variant.dependencies = std::move(plant.fds);
    keys = std::move(plant.keys);
    if (static_cast<int>(variant.dependencies.size()) > wanted) {
      variant.dependencies.resize(static_cast<std::size_t>(wanted));
    }
  }
  const auto anchored = [&](AttributeSet& left, int percent) {
    if (keys.empty() || !random.chance(percent)) return;
    left |= keys[static_cast<std::size_t>(
        random.below(static_cast<int>(keys.size())))];
  };
  for (int tries = 0; static_cast<int>(variant.dependencies.size()) < wanted &&
                      tries < wanted * 20;
       ++tries) {
    const int leftSize = random.chance(60) ? 1 : n >= 5 && random.chance(12) ? 3 : 2;
    Dependency d{drawSet(random, n, std::min(leftSize, n - 1), none), none};
    anchored(d.left, 70);
    if (static_cast<int>(d.left.size()) >= n) continue;
    d.right = drawSet(random, n, random.chance(75) ? 1 : 2, d.left);
    const auto same = [&d](const Dependency& e) {
      return e.left == d.left && e.right == d.right;
    };
    if (std::any_of(variant.dependencies.begin(), variant.dependencies.end(),
                    same)) {
      continue;
    }
    variant.dependencies.push_back(std::move(d));
  }
  if (asked.multivalued) {
    const int count = n >= 6 && random.chance(40) ? 2 : 1;
    for (int m = 0; m < count; ++m) {
      Dependency d{drawSet(random, n, 1, none), none};
      if (asked.form == NormalFormName::k4nf) anchored(d.left, 100);
      if (static_cast<int>(d.left.size()) >= n - 1) continue;
      // The rest of the relation must not be empty, or X ->> Y is trivial.
      d.right = drawSet(random, n, std::min(random.chance(70) ? 1 : 2, n - 2),
                        d.left);
      if (d.right.empty()) continue;
      variant.multivalued.push_back(std::move(d));
    }
  }
  return variant;
}

// `tables` in order, when they make an exercise's decomposition: each of
// at least two attributes and fewer than `n`, none inside another; else
// none.
std::vector<AttributeSet> decomposition(std::vector<AttributeSet> tables,
                                        int n) {
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const int size = static_cast<int>(tables[i].size());
    if (size < 2 || size == n) return {};
    for (std::size_t j = 0; j < tables.size(); ++j) {
      if (i != j && tables[i].isSubsetOf(tables[j])) return {};
    }
  }
  std::sort(tables.begin(), tables.end(),
            [](const AttributeSet& a, const AttributeSet& b) {
              return a.ids() < b.ids();
            });
  return tables;
}

// `t` tables of at least two attributes, none inside another, together
// holding every attribute; empty when the draw fails.
std::vector<AttributeSet> drawTables(Random& random, int n, int t) {
  const AttributeSet none(n);
  std::vector<AttributeSet> tables;
  for (int i = 0; i < t; ++i) {
    tables.push_back(drawSet(random, n, 2 + random.below(std::max(1, n - 2)), none));
  }
  for (int a = 0; a < n; ++a) {
    bool held = false;
    for (const AttributeSet& table : tables) held = held || table.contains(a);
    if (!held) tables[static_cast<std::size_t>(random.below(t))].insert(a);
  }
  return decomposition(std::move(tables), n);
}

// `t` tables split from the whole relation along dependencies: a table
// T and X -> Y with X inside it become X plus what X determines in T, and T
// without that (Heath: such a split is lossless). Empty when no split
// fits.
std::vector<AttributeSet> splitTables(Random& random, Audit& audit,
                                      const GeneratedVariant& variant,
                                      int t) {
  const int n = variant.attributes;
  AttributeSet all(n);
  for (int a = 0; a < n; ++a) all.insert(a);
  std::vector<AttributeSet> tables = {all};
  const auto& fds = variant.dependencies;
  for (int tries = 0; static_cast<int>(tables.size()) < t && tries < 16 * t;
       ++tries) {
    const auto at = static_cast<std::size_t>(
        random.below(static_cast<int>(tables.size())));
    const Dependency& d =
        fds[static_cast<std::size_t>(random.below(static_cast<int>(fds.size())))];
    const AttributeSet& table = tables[at];
    if (!d.left.isSubsetOf(table)) continue;
    const AttributeSet reached = audit.closure(d.left) & table;
    if (reached == table || reached == d.left) continue;
    AttributeSet rest = table - (reached - d.left);
    tables[at] = reached;
    tables.push_back(std::move(rest));
  }
  if (static_cast<int>(tables.size()) != t) return {};
  return decomposition(std::move(tables), n);
}

Schema schemaOf(const GeneratedVariant& variant) {
  std::vector<std::string> names;
  for (int a = 0; a < variant.attributes; ++a) {
    names.emplace_back(1, static_cast<char>('A' + a));
  }
  const auto named = [&](const AttributeSet& set) {
    std::vector<std::string> result;
    for (const int id : set.ids()) result.push_back(names[static_cast<std::size_t>(id)]);
    return result;
  };
  std::vector<NamedDependency> dependencies;
  for (const Dependency& d : variant.dependencies) {
    dependencies.push_back({named(d.left), named(d.right), false});
  }
  for (const Dependency& d : variant.multivalued) {
    dependencies.push_back({named(d.left), named(d.right), true});
  }
  std::vector<std::vector<std::string>> tables;
  for (const AttributeSet& table : variant.tables) tables.push_back(named(table));
  return Schema(tables, dependencies, {}, names);
}

// Whether the schema (no tables yet) has the keys and form asked.
bool schemaMeets(const ExerciseProperties& asked, Audit& audit) {
  if (asked.keys) {
    const KeySet& keys = audit.keys();
    if (!keys.complete() ||
        static_cast<int>(keys.keys.size()) != *asked.keys) {
      return false;
    }
  }
  if (asked.form) {
    const NormalForms forms = audit.normalForms(true);
    if (forms.schema.undecided || forms.schema.form != *asked.form) return false;
  }
  return true;
}

bool tablesMeet(const ExerciseProperties& asked, Audit& audit,
                const GeneratedVariant& variant) {
  if (asked.lossless) {
    const ChaseResult chased =
        losslessJoin(variant.attributes, variant.tables, audit.cover(),
                     Tableau::kIfLossy, variant.multivalued);
    if (chased.undecided || chased.lossless != *asked.lossless) return false;
  }
  if (asked.lost) {
    int lost = 0;
    for (const DependencyPreservation& result :
         preservationOf(variant.tables, audit.index(), variant.dependencies,
                        true)) {
      lost += result.preserved ? 0 : 1;
    }
    if (lost != *asked.lost) return false;
  }
  return true;
}

std::uint64_t maskOf(const AttributeSet& set, const std::vector<int>& to) {
  std::uint64_t mask = 0;
  for (const int id : set.ids()) mask |= std::uint64_t{1} << to[static_cast<std::size_t>(id)];
  return mask;
}

std::vector<std::uint64_t> encoded(const GeneratedVariant& v,
                                   const std::vector<int>& to) {
  std::vector<std::uint64_t> code = {static_cast<std::uint64_t>(v.attributes)};
  for (const auto* list : {&v.dependencies, &v.multivalued}) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sides;
    for (const Dependency& d : *list) {
      sides.emplace_back(maskOf(d.left, to), maskOf(d.right, to));
    }
    std::sort(sides.begin(), sides.end());
    code.push_back(sides.size());
    for (const auto& [left, right] : sides) {
      code.push_back(left);
      code.push_back(right);
    }
  }
  std::vector<std::uint64_t> tables;
  for (const AttributeSet& t : v.tables) tables.push_back(maskOf(t, to));
  std::sort(tables.begin(), tables.end());
  code.push_back(tables.size());
  code.insert(code.end(), tables.begin(), tables.end());
  return code;
}

// How attribute `a` is used, the same under every renaming.
using Use = std::array<int, 6>;

std::vector<Use> usesOf(const GeneratedVariant& v) {
  std::vector<Use> uses(static_cast<std::size_t>(v.attributes), Use{});
  const auto count = [&](const AttributeSet& set, int slot, int weight) {
    for (const int id : set.ids()) uses[static_cast<std::size_t>(id)][static_cast<std::size_t>(slot)] += weight;
  };
  for (const Dependency& d : v.dependencies) {
    count(d.left, 0, 1);
    count(d.right, 1, 1);
    // Sizes of the sides it stands in, to tell more apart.
    count(d.left, 4, static_cast<int>(d.left.size() * 8 + d.right.size()));
  }
  for (const Dependency& d : v.multivalued) {
    count(d.left, 2, 1);
    count(d.right, 3, 1);
  }
  for (const AttributeSet& t : v.tables) count(t, 5, static_cast<int>(t.size()));
  return uses;
}

}  // namespace

std::optional<GenerateImpossible> impossible(const ExerciseProperties& asked) {
  using Kind = GenerateImpossible::Kind;
  const int n = asked.attributes;
  if (n < 2 || n > kMaxAttributes) return GenerateImpossible{Kind::kAttributes, kMaxAttributes};
  const int maxDependencies = 4 * n;
  const int m = asked.dependencies > 0 ? asked.dependencies : n;
  if (asked.dependencies < 0 || m > maxDependencies) {
    return GenerateImpossible{Kind::kDependencies, maxDependencies};
  }
  if (asked.keys && (*asked.keys < 1 || *asked.keys > binomial(n, n / 2))) {
    return GenerateImpossible{Kind::kKeys, binomial(n, n / 2)};
  }
  if (asked.form == NormalFormName::k4nf && !asked.multivalued) {
    return GenerateImpossible{Kind::kFourthNeedsMvd, 0};
  }
  if (asked.form && *asked.form != NormalFormName::kBcnf &&
      *asked.form != NormalFormName::k4nf && n < 3) {
    return GenerateImpossible{Kind::kFormAttributes, 3};
  }
  if (asked.tables == 0 && (asked.lossless || asked.lost)) {
    return GenerateImpossible{Kind::kNeedsTables, 0};
  }
  if (asked.tables != 0 && (asked.tables < 2 || asked.tables > n || n < 3)) {
    return GenerateImpossible{Kind::kTables, n};
  }
  if (asked.lost && (*asked.lost < 0 || *asked.lost > m)) {
    return GenerateImpossible{Kind::kLost, m};
  }
  if (asked.count < 1 || asked.count > kMaxCount) {
    return GenerateImpossible{Kind::kCount, kMaxCount};
  }
  return std::nullopt;
}

Generated generate(const ExerciseProperties& asked, WorkBudget& budget) {
  Generated result;
  Random random(asked.seed);
  std::set<std::vector<std::uint64_t>> seen;
  while (static_cast<int>(result.variants.size()) < asked.count) {
    if (budget.left == 0) {
      result.stop = Stop{Stop::Search::kGenerate, Stop::Limit::kWorkBudget,
                         result.variants.size(),
                         static_cast<std::size_t>(asked.count)};
      break;
    }
    budget.spend(1);
    ++result.drawn;
    GeneratedVariant variant = drawSchema(random, asked);
    const Schema schema = schemaOf(variant);
    Audit audit(schema);
    audit.ignoreTables();
    if (!schemaMeets(asked, audit)) continue;
    bool found = asked.tables == 0;
    for (int draw = 0; !found && draw < kTableDraws && budget.left > 0; ++draw) {
      budget.spend(1);
      // Lossless decompositions are rare among tables drawn at random.
      const bool split = asked.lossless.value_or(random.chance(50)) &&
                         !variant.dependencies.empty();
      variant.tables = split ? splitTables(random, audit, variant, asked.tables)
                             : drawTables(random, asked.attributes, asked.tables);
      found = !variant.tables.empty() && tablesMeet(asked, audit, variant);
    }
    if (!found) continue;
    if (!seen.insert(renamingForm(variant)).second) continue;
    result.variants.push_back(std::move(variant));
  }
  return result;
}

std::vector<std::uint64_t> renamingForm(const GeneratedVariant& variant) {
  const int n = variant.attributes;
  const std::vector<Use> uses = usesOf(variant);
  // Attributes in the order of their use; only those used alike are
  // tried in every order.
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int a = 0; a < n; ++a) order[static_cast<std::size_t>(a)] = a;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return uses[static_cast<std::size_t>(a)] < uses[static_cast<std::size_t>(b)];
  });
  std::vector<std::pair<std::size_t, std::size_t>> groups;
  double orders = 1;
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && uses[static_cast<std::size_t>(order[end])] ==
                                     uses[static_cast<std::size_t>(order[start])]) {
      ++end;
    }
    for (std::size_t k = 2; k <= end - start; ++k) orders *= static_cast<double>(k);
    groups.emplace_back(start, end);
    start = end;
  }
  if (orders > 40320) {
    // Too many to try: the uses alone, marked apart from every exact form.
    std::vector<std::uint64_t> code = {~std::uint64_t{0}, static_cast<std::uint64_t>(n),
                                       variant.dependencies.size(),
                                       variant.multivalued.size(),
                                       variant.tables.size()};
    for (const int a : order) {
      for (const int value : uses[static_cast<std::size_t>(a)]) {
        code.push_back(static_cast<std::uint64_t>(value));
      }
    }
    return code;
  }
  std::vector<std::uint64_t> best;
  std::vector<int> to(static_cast<std::size_t>(n));
  std::function<void(std::size_t)> tryGroup = [&](std::size_t g) {
    if (g == groups.size()) {
      for (std::size_t p = 0; p < order.size(); ++p) {
        to[static_cast<std::size_t>(order[p])] = static_cast<int>(p);
      }
      std::vector<std::uint64_t> code = encoded(variant, to);
      if (best.empty() || code < best) best = std::move(code);
      return;
    }
    const auto [start, end] = groups[g];
    std::sort(order.begin() + static_cast<long>(start), order.begin() + static_cast<long>(end));
    do {
      tryGroup(g + 1);
    } while (std::next_permutation(order.begin() + static_cast<long>(start),
                                   order.begin() + static_cast<long>(end)));
  };
  tryGroup(0);
  return best;
}

}  // namespace fdtools::design
