// Both syntheses against the definitions, by brute force on random small
// schemas, and fdcheck's verdict on what the 3NF synthesis writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checker/DependencyTester.h"
#include "design/Audit.h"
#include "design/Chase.h"
#include "design/Checks.h"
#include "design/ClosureIndex.h"
#include "design/Cover.h"
#include "design/Preservation.h"
#include "design/Schema.h"
#include "design/Synthesis.h"
#include "tests/support/Oracle.h"
#include "tests/unit/CheckerInput.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

// The 3NF synthesis must cover every attribute, be lossless and dependency-preserving, give every
// table a projected form of 3NF or better, and never place one table inside another.
TEST(Synthesis, ThreeNfIsLosslessPreservingAndIn3nf) {
  forEachRandomSchema(
      21, kPropertyRounds, 6,
      [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        const Decomposition result =
            synthesize3nf(n, toDependencies(n, schema.fds));
        ASSERT_FALSE(result.undecided);
        std::vector<Mask> tables;
        Mask covered = 0;
        for (const AttributeSet& t : result.tables) {
          tables.push_back(toMask(t));
          covered |= toMask(t);
        }
        ASSERT_EQ(covered, allOf(n)) << "an attribute is in no table";
        ASSERT_TRUE(isLossless(n, result.tables, schema.fds));
        ASSERT_TRUE(preservesAll(tables, schema.fds));
        for (const Mask t : tables) {
          // Each table's form is judged on the dependencies projected onto it, not on the full
          // set.
          const std::string form = bruteForm(t, bruteProjection(t, schema.fds));
          ASSERT_TRUE(form == "BCNF" || form == "3NF") << "table " << t;
        }
        // No table lies inside another.
        for (std::size_t i = 0; i < tables.size(); ++i) {
          for (std::size_t j = 0; j < tables.size(); ++j) {
            ASSERT_TRUE(i == j || !inside(tables[i], tables[j]));
          }
        }
      });
}

TEST(Synthesis, BcnfIsLosslessAndInBcnf) {
  int lost = 0;
  forEachRandomSchema(
      22, kPropertyRounds, 6,
      [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        WorkBudget budget{kRunWorkBudget};
        const Decomposition result =
            decomposeBcnf(n, toDependencies(n, schema.fds), budget);
        // With the run budget these small schemas must always finish.
        ASSERT_FALSE(result.undecided);
        std::vector<Mask> tables;
        for (const AttributeSet& t : result.tables) tables.push_back(toMask(t));
        ASSERT_TRUE(isLossless(n, result.tables, schema.fds));
        for (const Mask t : tables) {
          ASSERT_EQ(bruteForm(t, bruteProjection(t, schema.fds)), "BCNF")
              << "table " << t;
        }
        // Preservation is counted, not required.
        lost += preservesAll(tables, schema.fds) ? 0 : 1;
      });
  // BCNF cannot always preserve: the generator must reach such schemas.
  EXPECT_GT(lost, 20);
}

// The synthesized file, read by fdcheck, has every dependency satisfied.
TEST(Synthesis, FdcheckFindsEveryDependencyOfA3nfSynthesisPreserved) {
  // The synthesized tables and dependencies are written out as checker input and loaded into the
  // checker. Every dependency it reads must count as preserved by those tables.
  forEachRandomSchema(
      23, 500, 8, [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        const Decomposition result =
            synthesize3nf(n, toDependencies(n, schema.fds));
        std::vector<Mask> tables;
        for (const AttributeSet& t : result.tables) tables.push_back(toMask(t));
        const std::string input = oracle::inputText(tables, schema.fds);
        SCOPED_TRACE(input);
        DependencyTester tester;
        // The written text must load, or the preservation checks below would test nothing.
        ASSERT_TRUE(loadCheckerInput(tester, input));
        for (const auto& dependency : tester.dependencyIds) {
          ASSERT_TRUE(tester.isPreserved(dependency));
        }
      });
}

}  // namespace
}  // namespace fdtools::design
