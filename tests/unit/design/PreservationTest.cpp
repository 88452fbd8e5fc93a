// Preservation against its definition, by brute force on random schemas of up
// to 8 attributes, with attribute sets in every form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checker/DependencyTester.h"
#include "design/Audit.h"
#include "design/ClosureIndex.h"
#include "design/DecompositionAnalysis.h"
#include "design/Preservation.h"
#include "notation/InputFormat.h"
#include "tests/support/Oracle.h"
#include "tests/unit/CheckerInput.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
using namespace fdtools::notation;
namespace {

// Tests PreservationTester, preservationOf and Audit::preservation against the definition: a
// dependency is preserved when its right side lies in the closure of its left side under the union
// of the tables' projections. This first test builds each tester from a vector that dies inside a
// lambda, then uses the tester afterwards. The property tests check reached, missing and the step
// trace, which must add exactly the reached attributes table by table. They also check the
// verdict-only mode, and a trace limit on recorded names that drops only the steps. The last test
// compares the verdicts with DependencyTester on inputs where every attribute lies in some table.
TEST(Preservation, TheTesterKeepsTablesHandedOverAsATemporary) {
  // A decomposition being made hands its tables over as it makes them; the
  // tests run after that list is gone (the address sanitizer saw the
  // tester read freed memory when it kept a reference).
  const int n = 3;
  const std::vector<Dependency> dependencies = {
      {toSet(n, 0b001), toSet(n, 0b010)},  // A -> B
      {toSet(n, 0b010), toSet(n, 0b100)},  // B -> C
      {toSet(n, 0b001), toSet(n, 0b100)},  // A -> C
  };
  ClosureIndex index(n, dependencies);
  const auto testerOf = [&](std::vector<Mask> masks) {
    std::vector<AttributeSet> tables;
    for (const Mask m : masks) tables.push_back(toSet(n, m));
    return PreservationTester(tables, index);
  };
  // AB and BC preserve all three: A->B lies in AB, B->C in BC, and A->C follows from A to B to C.
  PreservationTester chain = testerOf({0b011, 0b110});
  PreservationTester star = testerOf({0b011, 0b101});
  for (const Dependency& dependency : dependencies) {
    EXPECT_TRUE(chain.test(dependency).preserved);
  }
  EXPECT_TRUE(star.test(dependencies[0]).preserved);
  // With AB and AC, B reaches only B inside AB and nothing inside AC, so B->C is lost while A->B
  // is kept.
  EXPECT_FALSE(star.test(dependencies[1]).preserved);
}

class PreservationProperties : public SetFormTest {};
FDTOOLS_FOR_EVERY_SET_FORM(PreservationProperties);

TEST_P(PreservationProperties, PreservationMatchesTheDefinition) {
  int lost = 0;
  forEachRandomSchema(
      8, kRounds, 8, [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        std::vector<AttributeSet> tables;
        std::vector<MaskFd> projected;
        // The oracle's projected set is the union of each table's brute projection; its closure of
        // a left side is the reached set.
        for (const Mask t : schema.tables) {
          tables.push_back(toSet(n, t));
          const std::vector<MaskFd> part = bruteProjection(t, schema.fds);
          projected.insert(projected.end(), part.begin(), part.end());
        }
        const std::vector<Dependency> dependencies =
            toDependencies(n, schema.fds);
        ClosureIndex index(n, dependencies);
        PreservationTester tester(tables, index);
        for (std::size_t i = 0; i < dependencies.size(); ++i) {
          const DependencyPreservation result = tester.test(dependencies[i]);
          const Mask reached = closureOf(schema.fds[i].left, projected);
          SCOPED_TRACE(describe(schema) + "; dependency " + std::to_string(i));
          ASSERT_EQ(toMask(result.reached), reached);
          ASSERT_EQ(result.preserved, inside(schema.fds[i].right, reached));
          // The missing attributes are the right side minus the reached set.
          ASSERT_EQ(toMask(result.missing), schema.fds[i].right & ~reached);
          // The steps add up to what was reached, each inside its table.
          Mask added = schema.fds[i].left;
          int pass = 1;
          for (const PreservationStep& step : result.steps) {
            ASSERT_TRUE(inside(toMask(step.added), schema.tables[step.table]));
            ASSERT_EQ(toMask(step.added) & added, 0u);
            ASSERT_GE(step.pass, pass);
            pass = step.pass;
            added |= toMask(step.added);
          }
          ASSERT_EQ(added, reached);
          // A verdict alone: the same answer and, when lost, the same gap.
          const DependencyPreservation verdict =
              tester.test(dependencies[i], true);
          ASSERT_EQ(verdict.preserved, result.preserved);
          ASSERT_EQ(toMask(verdict.missing), toMask(result.missing));
          ASSERT_TRUE(verdict.steps.empty());
          lost += result.preserved ? 0 : 1;
        }
      });
  // Lost dependencies must be common enough that the failing branch gets tested.
  EXPECT_GT(lost, kRounds / 10);
}

// fdtools and fdcheck give the same answers whenever every attribute lies in
// a table.
// Past the limit on recorded names the verdicts, what is missing and the
// reached set of a lost dependency stay; only the passes go.
TEST_P(PreservationProperties, TraceLimitKeepsEveryVerdict) {
  int untraced = 0;
  forEachRandomSchema(
      31, kRounds, 8, [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        std::vector<AttributeSet> tables;
        for (const Mask t : schema.tables) tables.push_back(toSet(n, t));
        const std::vector<Dependency> dependencies =
            toDependencies(n, schema.fds);
        ClosureIndex index(n, dependencies);
        const std::vector<DependencyPreservation> full =
            preservationOf(tables, index, dependencies);
        for (const std::size_t limit : {0, 1, 6}) {
          SCOPED_TRACE(describe(schema) + "; limit " + std::to_string(limit));
          const std::vector<DependencyPreservation> limited =
              preservationOf(tables, index, dependencies, false, limit);
          ASSERT_EQ(limited.size(), full.size());
          std::size_t names = 0;
          for (std::size_t i = 0; i < full.size(); ++i) {
            ASSERT_TRUE(full[i].traced);
            // A dependency is traced only while the names recorded by the earlier ones, their
            // reached sizes plus their step sizes, stay below the limit; with limit 0 nothing is
            // traced.
            ASSERT_EQ(limited[i].traced, names < limit) << "dependency " << i;
            ASSERT_EQ(limited[i].preserved, full[i].preserved);
            ASSERT_EQ(limited[i].missing, full[i].missing);
            if (limited[i].traced) {
              ASSERT_EQ(limited[i].reached, full[i].reached);
              ASSERT_EQ(limited[i].steps.size(), full[i].steps.size());
            } else {
              ++untraced;
              ASSERT_TRUE(limited[i].steps.empty());
              // An untraced dependency that is lost still reports the reached set, which explains
              // what is missing.
              if (!full[i].preserved) {
                ASSERT_EQ(limited[i].reached, full[i].reached);
              }
            }
            names += static_cast<std::size_t>(full[i].reached.size());
            for (const PreservationStep& step : full[i].steps) {
              names += static_cast<std::size_t>(step.added.size());
            }
          }
        }
      });
  // At least one schema must exceed a limit, or the untraced branch would never run.
  EXPECT_GT(untraced, 0);
}

TEST(Preservation, MatchesFdcheckWhenEveryAttributeIsInATable) {
  oracle::RandomSchemas random(9);
  int lost = 0;
  for (int round = 0; round < 3000; ++round) {
    oracle::SmallSchema schema = random.next();
    oracle::Mask covered = 0;
    for (const oracle::Mask t : schema.tables) covered |= t;
    const oracle::Mask all = (1u << schema.attributes) - 1;
    // Adding a table of the uncovered attributes makes every attribute lie in a table, which is
    // the condition under which the two checkers must agree.
    if ((all & ~covered) != 0) schema.tables.push_back(all & ~covered);
    const std::string text = oracle::inputText(schema.tables, schema.fds);
    SCOPED_TRACE(text);

    DependencyTester tester;
    ASSERT_TRUE(loadCheckerInput(tester, text));

    ParsedInput input;
    ParseError error;
    ASSERT_TRUE(parseInput(text, input, error));
    const Schema parsed(input.tables, input.dependencies);
    // Both parsers must see the same attributes, or the per-dependency comparison would not line
    // up.
    ASSERT_EQ(parsed.attributeCount(), tester.attributeCount);
    Audit audit(parsed);
    const std::vector<DependencyPreservation> results = audit.preservation();
    // One checker id per dependency, in input order, so index i pairs the same dependency in both.
    ASSERT_EQ(results.size(), tester.dependencyIds.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
      EXPECT_EQ(results[i].preserved,
                tester.isPreserved(tester.dependencyIds[i]))
          << "dependency " << i;
      lost += results[i].preserved ? 0 : 1;
    }
    // Stops at the first schema that fails, so the trace shows one failing input rather than
    // thousands.
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(lost, 300);
}

}  // namespace
}  // namespace fdtools::design
