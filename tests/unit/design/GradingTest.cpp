// Claimed keys and closures judged against the definitions on random
// schemas: a claim is a key exactly when it is a minimal superkey, the key
// shown inside a superkey is one, and every key not claimed is missed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "design/Grading.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

class GradingProperties : public SetFormTest {};
FDTOOLS_FOR_EVERY_SET_FORM(GradingProperties);

TEST_P(GradingProperties, ClaimedKeysAsDefined) {
  int notMinimal = 0;
  int notSuperkey = 0;
  forEachRandomSchema(
      61, kRounds, 7,
      [&](const SmallSchema& schema, RandomSchemas& random, int) {
        const int n = schema.attributes;
        const Mask universe = allOf(n);
        const std::vector<Mask> keys = bruteKeys(universe, schema.fds);
        // Some keys, some sets at random, one repeated.
        std::vector<Mask> claims;
        for (const Mask key : keys) {
          if (random.between(0, 2) > 0) claims.push_back(key);
        }
        for (int c = random.between(0, 3); c > 0; --c) {
          claims.push_back(random.subset(n, 0, n));
        }
        if (!claims.empty() && random.between(0, 3) == 0) {
          claims.push_back(claims.front());
        }
        std::vector<AttributeSet> keySets;
        for (const Mask key : keys) keySets.push_back(toSet(n, key));
        std::vector<AttributeSet> claimed;
        for (const Mask claim : claims) claimed.push_back(toSet(n, claim));
        ClosureIndex index(n, toDependencies(n, schema.fds));
        const KeysGrade grade =
            gradeKeys(index, toSet(n, universe), keySets, claimed);

        ASSERT_EQ(grade.claimed.size(), claims.size());
        int found = 0;
        for (std::size_t c = 0; c < claims.size(); ++c) {
          const ClaimedKey& claim = grade.claimed[c];
          const bool repeat = std::find(claims.begin(), claims.begin() + c,
                                        claims[c]) != claims.begin() + c;
          const bool superkey =
              inside(universe, closureOf(claims[c], schema.fds));
          const bool key =
              std::find(keys.begin(), keys.end(), claims[c]) != keys.end();
          using Verdict = ClaimedKey::Verdict;
          if (repeat) {
            EXPECT_EQ(claim.verdict, Verdict::kRepeated);
          } else if (key) {
            EXPECT_EQ(claim.verdict, Verdict::kKey);
            ++found;
          } else if (superkey) {
            ASSERT_EQ(claim.verdict, Verdict::kNotMinimal);
            const Mask inner = toMask(claim.keyInside);
            EXPECT_TRUE(inside(inner, claims[c]) && inner != claims[c]);
            EXPECT_NE(std::find(keys.begin(), keys.end(), inner), keys.end());
            ++notMinimal;
          } else {
            EXPECT_EQ(claim.verdict, Verdict::kNotSuperkey);
            EXPECT_EQ(toMask(claim.closure), closureOf(claims[c], schema.fds));
            ++notSuperkey;
          }
        }
        EXPECT_EQ(grade.found, found);
        EXPECT_EQ(grade.wrong, static_cast<int>(claims.size()) - found);
        std::vector<Mask> missed;
        for (const Mask key : keys) {
          if (std::find(claims.begin(), claims.end(), key) == claims.end()) {
            missed.push_back(key);
          }
        }
        std::vector<Mask> gradedMissed;
        for (const AttributeSet& key : grade.missed) {
          gradedMissed.push_back(toMask(key));
        }
        EXPECT_EQ(gradedMissed, missed);
        const double share = grade.share(keys.size());
        EXPECT_DOUBLE_EQ(share, std::max(0, found - grade.wrong) /
                                    static_cast<double>(keys.size()));
      });
  EXPECT_GT(notMinimal, 200);
  EXPECT_GT(notSuperkey, 200);
}

TEST(Grading, ClosureMissingAndExtra) {
  const AttributeSet closure = AttributeSet::of(5, {0, 1, 2});
  const ClosureGrade grade = gradeClosure(closure, AttributeSet::of(5, {0, 3}));
  EXPECT_EQ(grade.missing, AttributeSet::of(5, {1, 2}));
  EXPECT_EQ(grade.extra, AttributeSet::of(5, {3}));
  EXPECT_FALSE(grade.right());
  EXPECT_TRUE(gradeClosure(closure, closure).right());
}

}  // namespace
}  // namespace fdtools::design
