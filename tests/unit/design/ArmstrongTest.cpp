// Armstrong relations against F+ by brute force: every FD over R holds in
// the rows exactly when F implies it, with one row per meet-irreducible
// closed set besides the base row, and the lower bound the least it can be.
#include <gtest/gtest.h>

#include <vector>

#include "design/Armstrong.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

class ArmstrongProperties : public SetFormTest {};
FDTOOLS_FOR_EVERY_SET_FORM(ArmstrongProperties);

TEST_P(ArmstrongProperties, SatisfiesExactlyTheImpliedDependencies) {
  int manyRows = 0;
  forEachRandomSchema(
      61, kRounds / 3, 7, [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        WorkBudget budget{kRunWorkBudget};
        const ArmstrongRelation result =
            armstrongRelation(n, toDependencies(n, schema.fds), budget);
        ASSERT_FALSE(result.stop);
        for (Mask x = 0; x <= allOf(n); ++x) {
          const Mask closure = closureOf(x, schema.fds);
          for (int a = 0; a < n; ++a) {
            ASSERT_EQ(satisfies(result.relation, {x, Mask{1} << a}),
                      (closure >> a & 1) != 0)
                << "X " << x << " A " << a;
          }
        }
        // One row per meet-irreducible closed set: a closed set other than
        // R that is not the intersection of the closed sets above it.
        std::vector<Mask> closed;
        for (Mask x = 0; x <= allOf(n); ++x) {
          if (closureOf(x, schema.fds) == x) closed.push_back(x);
        }
        int irreducible = 0;
        for (const Mask c : closed) {
          if (c == allOf(n)) continue;
          Mask above = allOf(n);
          for (const Mask d : closed) {
            if ((c & d) == c && d != c) above &= d;
          }
          irreducible += above != c ? 1 : 0;
        }
        ASSERT_EQ(result.relation.rows.size(),
                  static_cast<std::size_t>(irreducible) + 1);
        const int s = result.lowerBound;
        EXPECT_GE(s * (s - 1) / 2, irreducible);
        EXPECT_TRUE(s == 1 || (s - 1) * (s - 2) / 2 < irreducible);
        manyRows += irreducible > 3 ? 1 : 0;
      });
  EXPECT_GT(manyRows, kRounds / 10);
}

TEST(Armstrong, StopsAtItsBudget) {
  // 16 attributes and no dependency: 2^16 closed sets.
  WorkBudget budget{1000};
  const ArmstrongRelation result = armstrongRelation(16, {}, budget);
  ASSERT_TRUE(result.stop);
  EXPECT_EQ(result.stop->search, Stop::Search::kArmstrong);
  EXPECT_TRUE(result.relation.rows.empty());
}

}  // namespace
}  // namespace fdtools::design
