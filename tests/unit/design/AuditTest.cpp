// The audit computes each answer once, on first use: whatever order the
// questions come in, the answers and their steps must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/Audit.h"
#include "tests/support/MixedOracle.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

// Every answer of one audit, asked in the order `order` gives.
struct Asked {
  std::vector<Dependency> cover;
  StepList<CoverStep> coverSteps;
  KeySet keys;
  NormalForms forms;
  ChaseResult lossless;
  std::optional<ChaseSteps> chaseSteps;
};

enum class Question { kCover, kCoverSteps, kKeys, kForms, kLossless, kChase };

Asked ask(const Schema& schema, const std::vector<Question>& order) {
  Audit audit(schema);
  Asked asked;
  for (const Question question : order) {
    switch (question) {
      case Question::kCover:
        asked.cover = audit.cover();
        break;
      case Question::kCoverSteps:
        asked.coverSteps = audit.coverSteps();
        break;
      case Question::kKeys:
        asked.keys = audit.keys();
        break;
      case Question::kForms:
        asked.forms = audit.normalForms();
        break;
      case Question::kLossless:
        asked.lossless = audit.lossless();
        break;
      case Question::kChase:
        if (const ChaseSteps* steps = audit.chaseSteps()) {
          asked.chaseSteps = *steps;
        }
        break;
    }
  }
  return asked;
}

void expectSameDependencies(const std::vector<Dependency>& a,
                            const std::vector<Dependency>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].left, b[i].left);
    EXPECT_EQ(a[i].right, b[i].right);
  }
}

void expectSameForm(const NormalFormResult& a, const NormalFormResult& b,
                    bool keysToo = true) {
  ASSERT_EQ(a.undecided.has_value(), b.undecided.has_value());
  EXPECT_EQ(a.form, b.form);
  if (keysToo) {
    EXPECT_EQ(a.keys.keys, b.keys.keys);
  }
  ASSERT_EQ(a.violations.size(), b.violations.size());
  for (std::size_t v = 0; v < a.violations.size(); ++v) {
    EXPECT_EQ(a.violations[v].dependency.left, b.violations[v].dependency.left);
    EXPECT_EQ(a.violations[v].dependency.right,
              b.violations[v].dependency.right);
    EXPECT_EQ(a.violations[v].violates, b.violations[v].violates);
  }
}

TEST(Audit, AnswersAndStepsDoNotDependOnTheOrderOfTheQuestions) {
  using Q = Question;
  const std::vector<std::vector<Question>> orders = {
      {Q::kCover, Q::kCoverSteps, Q::kKeys, Q::kForms, Q::kLossless, Q::kChase},
      {Q::kChase, Q::kLossless, Q::kForms, Q::kKeys, Q::kCoverSteps, Q::kCover},
      {Q::kForms, Q::kCoverSteps, Q::kChase, Q::kCover, Q::kKeys, Q::kLossless},
      {Q::kLossless, Q::kKeys, Q::kCover, Q::kChase, Q::kForms, Q::kCoverSteps},
  };
  int withSteps = 0;
  forEachRandomSchema(
      41, kRounds / 3, 7, [&](const SmallSchema& small, RandomSchemas&, int) {
        const Schema schema = namedSchema(small);
        const Asked first = ask(schema, orders[0]);
        for (std::size_t o = 1; o < orders.size(); ++o) {
          SCOPED_TRACE("order " + std::to_string(o));
          const Asked other = ask(schema, orders[o]);
          expectSameDependencies(first.cover, other.cover);
          ASSERT_EQ(first.coverSteps.steps.size(),
                    other.coverSteps.steps.size());
          for (std::size_t s = 0; s < first.coverSteps.steps.size(); ++s) {
            const CoverStep& a = first.coverSteps.steps[s];
            const CoverStep& b = other.coverSteps.steps[s];
            EXPECT_EQ(a.rule, b.rule);
            EXPECT_EQ(a.dependency.left, b.dependency.left);
            EXPECT_EQ(a.dependency.right, b.dependency.right);
          }
          EXPECT_EQ(first.keys.keys, other.keys.keys);
          expectSameForm(first.forms.schema, other.forms.schema);
          ASSERT_EQ(first.forms.tables.size(), other.forms.tables.size());
          for (std::size_t t = 0; t < first.forms.tables.size(); ++t) {
            expectSameForm(first.forms.tables[t], other.forms.tables[t]);
          }
          EXPECT_EQ(first.lossless.lossless, other.lossless.lossless);
          EXPECT_EQ(first.lossless.tableau, other.lossless.tableau);
          ASSERT_TRUE(first.chaseSteps && other.chaseSteps);
          EXPECT_EQ(first.chaseSteps->initial, other.chaseSteps->initial);
          EXPECT_EQ(first.chaseSteps->moves.steps.size(),
                    other.chaseSteps->moves.steps.size());
        }
        withSteps += first.coverSteps.steps.empty() ? 0 : 1;
      });
  // The cover asked before its steps must still come with them.
  EXPECT_GT(withSteps, kRounds / 30);
}

// Up to 10 attributes in windows of 4 (A..D, E..H, I, J), each dependency
// inside one window: the keys are the products of each window's.
SmallSchema windowed(RandomSchemas& random) {
  SmallSchema schema;
  schema.attributes = random.between(4, 10);
  schema.tables.push_back(allOf(schema.attributes));
  const int windows = (schema.attributes + 3) / 4;
  for (int f = random.between(1, 9); f > 0; --f) {
    const int start = 4 * random.between(0, windows - 1);
    const int width = std::min(4, schema.attributes - start);
    const Mask left = random.subset(width, 1, 2) << start;
    const Mask right = random.subset(width, 1, 1) << start;
    schema.fds.push_back({left, right});
  }
  return schema;
}

// A brief answer decides the forms without the key list, from the keys of
// each part the dependencies split the schema into: the same forms and
// violations as with every key listed (or, where it cannot tell, it takes
// the keys). The parts know exactly the prime attributes.
TEST(Audit, BriefFormsAreTheFormsWithTheKeysListed) {
  RandomSchemas random(47);
  int decidedWithoutTheList = 0;
  for (int round = 0; round < kRounds; ++round) {
    const SmallSchema small =
        round % 2 == 0 ? random.next(8) : windowed(random);
    SCOPED_TRACE(describe(small));
    const Schema schema = namedSchema(small);
    Audit listed(schema);
    Audit brief(schema);
    const NormalForms full = listed.normalForms(false);
    const NormalForms quick = brief.normalForms(true);
    expectSameForm(full.schema, quick.schema, false);
    ASSERT_EQ(full.tables.size(), quick.tables.size());
    for (std::size_t t = 0; t < full.tables.size(); ++t) {
      expectSameForm(full.tables[t], quick.tables[t], false);
    }
    WorkBudget budget{kKeyWorkBudget};
    const auto parts = keyParts(schema.attributeCount(), schema.allAttributes(),
                                listed.cover(), 100, budget);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->prime(), full.schema.keys.prime);
    // The brief answer lists one key where there are more.
    decidedWithoutTheList +=
        full.schema.keys.keys.size() > 1 && quick.schema.keys.keys.size() == 1
            ? 1
            : 0;
  }
  EXPECT_GT(decidedWithoutTheList, kRounds / 10);
}

// Keys are the minimal sets whose closure under the FDs and MVDs together,
// decided by the chase, is every attribute: with coalescence they can be
// smaller than under the FDs alone.
TEST(Audit, KeysAreThoseUnderTheFdsAndMvdsTogether) {
  RandomSchemas random(43);
  int smaller = 0;
  for (int round = 0; round < 300; ++round) {
    const oracle::MixedSchema mixed = randomMixed(random, 6, 6, 2);
    if (mixed.fds.empty()) continue;
    SCOPED_TRACE(describe(mixed));
    const int n = mixed.attributes;
    std::vector<NamedDependency> dependencies;
    for (const MaskFd& fd : mixed.fds) {
      dependencies.push_back(
          {oracle::letters(fd.left), oracle::letters(fd.right)});
    }
    for (const MaskFd& mvd : mixed.mvds) {
      dependencies.push_back(
          {oracle::letters(mvd.left), oracle::letters(mvd.right), true});
    }
    const Schema schema({oracle::letters(allOf(n))}, dependencies);
    const oracle::MixedDefinitions definitions(mixed);
    std::vector<Mask> expected;
    for (Mask x = 0; x <= allOf(n); ++x) {
      if (definitions.closure(x) != allOf(n)) continue;
      bool minimal = true;
      for (const Mask key : expected) minimal = minimal && (key & ~x) != 0;
      if (minimal) expected.push_back(x);
    }
    Audit audit(schema);
    std::vector<Mask> found;
    for (const AttributeSet& key : audit.keys().keys)
      found.push_back(toMask(key));
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(audit.keysUnderMultivalued(), !mixed.mvds.empty());
    smaller += closureOf(expected.front(), mixed.fds) != allOf(n) ? 1 : 0;
  }
  // Some draws have a key that the FDs alone do not make one.
  EXPECT_GT(smaller, 5);
}

}  // namespace
}  // namespace fdtools::design
