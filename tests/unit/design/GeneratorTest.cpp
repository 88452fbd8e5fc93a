// Exercises made to order, checked against the definitions over many seeds:
// every variant has each property asked, by brute force; no two are the
// same after renaming; a renamed copy has the same renaming form; requests
// that cannot be met are refused, and rare ones stop by the budget.
#include "design/Generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "design/Chase.h"
#include "tests/support/Oracle.h"

namespace fdtools::design {
namespace {

using oracle::Mask;
using oracle::MaskFd;

// Turns dependencies into the oracle's bit-mask form, keeping their order.
std::vector<MaskFd> masks(const std::vector<Dependency>& list) {
  std::vector<MaskFd> result;
  for (const Dependency& d : list) {
    result.push_back({oracle::toMask(d.left), oracle::toMask(d.right)});
  }
  return result;
}

// Moves bit a to bit to[a]; bits at or above to.size() are dropped. For example, mask 0b101 with
// to = {2, 0, 1} maps bit 0 to bit 2 and bit 2 to bit 1, giving 0b110.
Mask renamed(Mask mask, const std::vector<int>& to) {
  Mask result = 0;
  for (std::size_t a = 0; a < to.size(); ++a) {
    if (mask >> a & 1u) result |= 1u << to[a];
  }
  return result;
}

// Renames every set of the variant. It also reverses the FD list, so the copy differs in list
// order too, which the comparisons below must ignore. MVDs and tables keep their order.
GeneratedVariant renamedVariant(const GeneratedVariant& v,
                                const std::vector<int>& to) {
  GeneratedVariant copy;
  copy.attributes = v.attributes;
  const auto set = [&](const AttributeSet& s) {
    return oracle::toSet(v.attributes, renamed(oracle::toMask(s), to));
  };
  for (const Dependency& d : v.dependencies) {
    copy.dependencies.push_back({set(d.left), set(d.right)});
  }
  for (const Dependency& d : v.multivalued) {
    copy.multivalued.push_back({set(d.left), set(d.right)});
  }
  for (const AttributeSet& t : v.tables) copy.tables.push_back(set(t));
  std::reverse(copy.dependencies.begin(), copy.dependencies.end());
  return copy;
}

// Whether some renaming makes `a` into `b`, trying every one.
bool sameUpToRenaming(const GeneratedVariant& a, const GeneratedVariant& b) {
  if (a.attributes != b.attributes) return false;
  std::vector<int> to(static_cast<std::size_t>(a.attributes));
  std::iota(to.begin(), to.end(), 0);
  const auto sorted = [](std::vector<std::pair<Mask, Mask>> list) {
    std::sort(list.begin(), list.end());
    return list;
  };
  const auto pairs = [](const std::vector<Dependency>& list) {
    std::vector<std::pair<Mask, Mask>> result;
    for (const Dependency& d : list) {
      result.emplace_back(oracle::toMask(d.left), oracle::toMask(d.right));
    }
    return result;
  };
  // Tables are paired with 0 so that the same sort and map helpers serve them; renaming 0 gives 0.
  const auto tables = [](const std::vector<AttributeSet>& list) {
    std::vector<std::pair<Mask, Mask>> result;
    for (const AttributeSet& t : list) result.emplace_back(oracle::toMask(t), 0);
    return result;
  };
  const auto bFds = sorted(pairs(b.dependencies));
  const auto bMvds = sorted(pairs(b.multivalued));
  const auto bTables = sorted(tables(b.tables));
  // Starting from the identity, which is sorted, next_permutation visits every permutation exactly
  // once before it returns false.
  do {
    const auto map = [&](std::vector<std::pair<Mask, Mask>> list) {
      for (auto& [l, r] : list) {
        l = renamed(l, to);
        r = renamed(r, to);
      }
      return list;
    };
    if (sorted(map(pairs(a.dependencies))) == bFds &&
        sorted(map(pairs(a.multivalued))) == bMvds &&
        sorted(map(tables(a.tables))) == bTables) {
      return true;
    }
  } while (std::next_permutation(to.begin(), to.end()));
  return false;
}

TEST(Generator, EveryVariantHasWhatWasAsked) {
  const char* const forms[] = {"1NF", "2NF", "3NF", "BCNF"};
  using F = NormalFormName;
  struct Row {
    int attributes;
    std::optional<int> keys;
    std::optional<F> form;
    int tables;
    std::optional<bool> lossless;
    std::optional<int> lost;
  };
  // An empty optional leaves that property free, and tables = 0 asks for no tables.
  const std::vector<Row> rows = {
      {4, 1, std::nullopt, 0, std::nullopt, std::nullopt},
      {5, 2, std::nullopt, 0, std::nullopt, std::nullopt},
      {6, 3, std::nullopt, 2, true, std::nullopt},
      {5, std::nullopt, F::k1nf, 0, std::nullopt, std::nullopt},
      {6, std::nullopt, F::k2nf, 2, false, std::nullopt},
      {6, 2, F::k3nf, 0, std::nullopt, std::nullopt},
      {5, std::nullopt, F::kBcnf, 2, false, std::nullopt},
      {6, std::nullopt, std::nullopt, 3, true, 1},
      {6, std::nullopt, std::nullopt, 2, false, 2},
      {4, 1, F::k2nf, 2, true, 1},
  };
  int checked = 0;
  // Each row is run with two seeds, r + 1 from 1 to 20, which makes the 20 × 6 variants counted at
  // the end.
  for (std::size_t r = 0; r < rows.size() * 2; ++r) {
    const Row& row = rows[r / 2];
    const std::uint64_t seed = r + 1;
    ExerciseProperties asked;
    asked.attributes = row.attributes;
    asked.keys = row.keys;
    asked.form = row.form;
    asked.tables = row.tables;
    asked.lossless = row.lossless;
    asked.lost = row.lost;
    asked.seed = seed;
    asked.count = 6;
    SCOPED_TRACE(seed);
    ASSERT_FALSE(impossible(asked));
    WorkBudget budget{kGenerateWorkBudget};
    const Generated made = generate(asked, budget);
    ASSERT_FALSE(made.stop) << "seed " << seed;
    ASSERT_EQ(made.variants.size(), 6u);
    for (std::size_t i = 0; i < made.variants.size(); ++i) {
      const GeneratedVariant& v = made.variants[i];
      const int n = v.attributes;
      // Bits 0 to n-1, for example 63 when n = 6.
      const Mask universe = (1u << n) - 1;
      const std::vector<MaskFd> fds = masks(v.dependencies);
      EXPECT_EQ(v.dependencies.size(), static_cast<std::size_t>(n));
      if (asked.keys) {
        EXPECT_EQ(oracle::bruteKeys(universe, fds).size(),
                  static_cast<std::size_t>(*asked.keys));
      }
      if (asked.form) {
        // The name is looked up by the enum's value, so k1nf through kBcnf must be 0 to 3 to index
        // forms.
        EXPECT_EQ(oracle::bruteForm(universe, fds),
                  forms[static_cast<int>(*asked.form)]);
      }
      if (asked.tables > 0) {
        ASSERT_EQ(v.tables.size(), static_cast<std::size_t>(asked.tables));
        Mask covered = 0;
        std::vector<oracle::Set> wide;
        for (const AttributeSet& t : v.tables) {
          covered |= oracle::toMask(t);
          wide.emplace_back(oracle::toMask(t));
          // No table may be the whole schema.
          EXPECT_NE(oracle::toMask(t), universe);
        }
        EXPECT_EQ(covered, universe);
        if (asked.lossless) {
          EXPECT_EQ(chase(n, v.tables, v.dependencies).lossless,
                    *asked.lossless);
        }
        // lost counts the variant's FDs not preserved by projecting onto the tables. It is
        // compared only when asked, but computed for every variant with tables.
        std::vector<oracle::Fd> wideFds;
        for (const MaskFd& f : fds) {
          wideFds.push_back({oracle::Set(f.left), oracle::Set(f.right)});
        }
        int lost = 0;
        for (const oracle::Fd& f : wideFds) {
          lost += oracle::preservedByProjection(f, wide, wideFds) ? 0 : 1;
        }
        if (asked.lost) {
          EXPECT_EQ(lost, *asked.lost);
        }
      }
      // Each variant is compared with every earlier one, so none repeats another up to renaming.
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(sameUpToRenaming(made.variants[j], v)) << j << " " << i;
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 20 * 6);
}

TEST(Generator, SameSeedSameVariants) {
  ExerciseProperties asked;
  asked.attributes = 7;
  asked.seed = 42;
  asked.count = 5;
  asked.form = NormalFormName::k3nf;
  WorkBudget first{kGenerateWorkBudget};
  WorkBudget second{kGenerateWorkBudget};
  const Generated a = generate(asked, first);
  const Generated b = generate(asked, second);
  ASSERT_EQ(a.variants.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(renamingForm(a.variants[i]), renamingForm(b.variants[i]));
  }
  asked.seed = 43;
  WorkBudget third{kGenerateWorkBudget};
  // A different seed must change at least the first variant's form.
  EXPECT_NE(renamingForm(generate(asked, third).variants[0]),
            renamingForm(a.variants[0]));
}

TEST(Generator, RenamedCopyHasTheSameForm) {
  std::mt19937 random(5);
  ExerciseProperties asked;
  asked.attributes = 6;
  asked.count = 40;
  asked.tables = 3;
  asked.multivalued = true;
  WorkBudget budget{kGenerateWorkBudget};
  for (const GeneratedVariant& v : generate(asked, budget).variants) {
    std::vector<int> to(6);
    std::iota(to.begin(), to.end(), 0);
    // A random permutation of the six attributes, drawn afresh for each variant.
    std::shuffle(to.begin(), to.end(), random);
    const GeneratedVariant copy = renamedVariant(v, to);
    EXPECT_EQ(renamingForm(copy), renamingForm(v));
    // The renamed copy must have the same renaming form and be found equal by the exhaustive
    // search.
    EXPECT_TRUE(sameUpToRenaming(copy, v));
  }
}

TEST(Generator, ImpossibleRequestsRefused) {
  using Kind = GenerateImpossible::Kind;
  struct Case {
    ExerciseProperties asked;
    Kind kind;
    long long bound;
  };
  // Builds default properties with one change, so each case breaks exactly one rule, whose kind
  // and reported bound are checked.
  const auto asked = [](auto change) {
    ExerciseProperties s;
    change(s);
    return s;
  };
  const std::vector<Case> cases = {
      {asked([](ExerciseProperties& s) { s.attributes = 1; }), Kind::kAttributes, 26},
      {asked([](ExerciseProperties& s) { s.attributes = 27; }), Kind::kAttributes, 26},
      {asked([](ExerciseProperties& s) { s.attributes = 3; s.keys = 5; }), Kind::kKeys, 3},
      {asked([](ExerciseProperties& s) { s.keys = 0; }), Kind::kKeys, 20},
      {asked([](ExerciseProperties& s) { s.form = NormalFormName::k4nf; }),
       Kind::kFourthNeedsMvd, 0},
      {asked([](ExerciseProperties& s) { s.attributes = 2; s.form = NormalFormName::k2nf; }),
       Kind::kFormAttributes, 3},
      {asked([](ExerciseProperties& s) { s.lossless = true; }), Kind::kNeedsTables, 0},
      {asked([](ExerciseProperties& s) { s.tables = 7; }), Kind::kTables, 6},
      {asked([](ExerciseProperties& s) { s.tables = 2; s.lost = 7; }), Kind::kLost, 6},
      {asked([](ExerciseProperties& s) { s.dependencies = 25; }), Kind::kDependencies, 24},
      {asked([](ExerciseProperties& s) { s.count = 1001; }), Kind::kCount, 1000},
  };
  for (const Case& c : cases) {
    const auto found = impossible(c.asked);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(found->bound, c.bound);
  }
}

TEST(Generator, RareRequestStopsByTheBudget) {
  ExerciseProperties asked;
  asked.attributes = 8;
  asked.keys = 70;  // every 4 of 8 attributes a key: as many as can be
  asked.count = 3;
  // The budget is small enough that the search stops before making all three variants.
  WorkBudget budget{2000};
  const Generated made = generate(asked, budget);
  ASSERT_TRUE(made.stop);
  EXPECT_EQ(made.stop->search, Stop::Search::kGenerate);
  // The stop reports how many variants were made out of how many asked, and the number of draws
  // stays within the budget.
  EXPECT_EQ(made.stop->count, made.variants.size());
  EXPECT_EQ(made.stop->of, 3u);
  EXPECT_LE(made.drawn, 2000u);
}

}  // namespace
}  // namespace fdtools::design
