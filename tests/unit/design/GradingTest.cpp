// Claimed keys and closures judged against the definitions on random
// schemas: a claim is a key exactly when it is a minimal superkey, the key
// shown inside a superkey is one, and every key not claimed is missed.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "design/Grading.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

// Checks gradeKeys, gradeCover and gradeClosure against brute-force definitions, once for each set
// form the fixture is instantiated with. The key test builds a claim list from some true keys,
// some random subsets and possibly a repeat of the first claim. It grades the list with a
// ClosureIndex closure, then checks each verdict, the totals, the missed keys and the share
// against the oracle. The cover test builds a claimed cover from the schema's dependencies by
// dropping some, merging some right sides and sometimes adding an invented one. It then checks
// that gradeCover reports exactly the equivalence, extraneous-attribute and redundancy failures
// the definitions predict.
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
        // The oracle's key list is the reference for every verdict below and for which keys count
        // as missed.
        const std::vector<Mask> keys = bruteKeys(universe, schema.fds);
        // Some keys, some sets at random, one repeated.
        std::vector<Mask> claims;
        for (const Mask key : keys) {
          // A key is left out whenever between returns 0, so the missed list is exercised as well
          // as the found count.
          if (random.between(0, 2) > 0) claims.push_back(key);
        }
        for (int c = random.between(0, 3); c > 0; --c) {
          // A random subset may be empty, a key, a non-minimal superkey or neither; the oracle
          // below decides which verdict it must get.
          claims.push_back(random.subset(n, 0, n));
        }
        // Duplicating the front claim is the only way kRepeated is reached, and it needs at least
        // one claim to copy.
        if (!claims.empty() && random.between(0, 3) == 0) {
          claims.push_back(claims.front());
        }
        std::vector<AttributeSet> keySets;
        for (const Mask key : keys) keySets.push_back(toSet(n, key));
        std::vector<AttributeSet> claimed;
        for (const Mask claim : claims) claimed.push_back(toSet(n, claim));
        ClosureIndex index(n, toDependencies(n, schema.fds));
        const KeysGrade grade =
            gradeKeys([&](const AttributeSet& set) { return index.closure(set); },
                      toSet(n, universe), keySets, claimed);

        // One ClaimedKey per claim, in claim order, so index c pairs each verdict with the claim
        // it grades.
        ASSERT_EQ(grade.claimed.size(), claims.size());
        int found = 0;
        for (std::size_t c = 0; c < claims.size(); ++c) {
          const ClaimedKey& claim = grade.claimed[c];
          // A claim counts as a repeat when an equal claim appears earlier; this is tested first,
          // so a key claimed twice is found once and its second copy counts as wrong.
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
            // ASSERT rather than EXPECT, because keyInside is read next and only means something
            // for this verdict.
            ASSERT_EQ(claim.verdict, Verdict::kNotMinimal);
            const Mask inner = toMask(claim.keyInside);
            // The key shown must be a proper subset of the claim and one of the true keys.
            EXPECT_TRUE(inside(inner, claims[c]) && inner != claims[c]);
            EXPECT_NE(std::find(keys.begin(), keys.end(), inner), keys.end());
            ++notMinimal;
          } else {
            EXPECT_EQ(claim.verdict, Verdict::kNotSuperkey);
            // For a claim that is not a superkey, the grade reports its closure, which must equal
            // the oracle's closure.
            EXPECT_EQ(toMask(claim.closure), closureOf(claims[c], schema.fds));
            ++notSuperkey;
          }
        }
        EXPECT_EQ(grade.found, found);
        // Wrong covers every claim that was not found, repeats included.
        EXPECT_EQ(grade.wrong, static_cast<int>(claims.size()) - found);
        // Missed keys keep bruteKeys order, and the vector comparison requires grade.missed to
        // follow that same order.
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
        // Each wrong claim cancels one found key, and the result never drops below zero: with 3
        // keys, 2 found and 1 wrong the share is 1/3; with 1 found and 2 wrong it is 0.
        const double share = grade.share(keys.size());
        EXPECT_DOUBLE_EQ(share, std::max(0, found - grade.wrong) /
                                    static_cast<double>(keys.size()));
      });
  // Both failing verdicts must turn up often across the rounds, or their branches would hardly be
  // tested.
  EXPECT_GT(notMinimal, 200);
  EXPECT_GT(notSuperkey, 200);
}

// A canonical cover may merge right sides; an attribute of a right side
// that the rest of the cover implies is as redundant as a whole dependency.
TEST_P(GradingProperties, CanonicalCoverAsDefined) {
  int extraneous = 0;
  int redundant = 0;
  forEachRandomSchema(
      67, kRounds, 6,
      [&](const SmallSchema& schema, RandomSchemas& random, int) {
        const int n = schema.attributes;
        // The claim: some of the FDs, some merged by left side, one made up.
        std::vector<oracle::MaskFd> claim;
        for (const oracle::MaskFd& fd : schema.fds) {
          // A dropped dependency can leave the claim weaker than the schema, although that alone
          // is not reported here.
          if (random.between(0, 3) == 0) continue;
          bool merged = false;
          for (oracle::MaskFd& earlier : claim) {
            // The break means a dependency merges into at most one earlier claim with the same
            // left side.
            if (earlier.left == fd.left && random.between(0, 1) == 0) {
              earlier.right |= fd.right;
              merged = true;
              break;
            }
          }
          if (!merged) claim.push_back(fd);
        }
        if (random.between(0, 2) == 0) {
          // An invented dependency with one or two attributes on each side may not follow from the
          // schema, which triggers kEquivalent.
          claim.push_back({random.subset(n, 1, 2), random.subset(n, 1, 2)});
        }
        const std::vector<CoverFailure> failures =
            gradeCover(n, toDependencies(n, schema.fds),
                       toDependencies(n, claim), true);

        // Counts the failures for one property, claim index and attribute; kEquivalent failures
        // count only when they come from the second side, the claim.
        const auto failed = [&](CoverProperty property, int index,
                                int attribute) {
          return std::count_if(
              failures.begin(), failures.end(), [&](const CoverFailure& f) {
                return f.property == property && f.index == index &&
                       f.attribute == attribute &&
                       (property != CoverProperty::kEquivalent ||
                        f.from == FileSide::kSecond);
              });
        };
        // The claim merges right sides on purpose, so a single-right-side failure must never
        // appear.
        for (const CoverFailure& f : failures) {
          EXPECT_NE(f.property, CoverProperty::kSingleRightSide);
        }
        // Pieces: each right attribute alone.
        std::vector<oracle::MaskFd> pieces;
        // pieceOf maps each single-attribute piece back to its claim index and attribute.
        std::vector<std::pair<int, int>> pieceOf;
        for (std::size_t i = 0; i < claim.size(); ++i) {
          for (int a = 0; a < n; ++a) {
            if ((claim[i].right >> a & 1u) == 0) continue;
            pieces.push_back({claim[i].left, 1u << a});
            pieceOf.emplace_back(static_cast<int>(i), a);
          }
        }
        for (std::size_t i = 0; i < claim.size(); ++i) {
          const int at = static_cast<int>(i);
          // kEquivalent is reported once, with attribute -1, exactly when the claim's right side
          // lies outside the closure of its left side under the schema.
          EXPECT_EQ(failed(CoverProperty::kEquivalent, at, -1),
                    inside(claim[i].right,
                           closureOf(claim[i].left, schema.fds))
                        ? 0
                        : 1);
          for (int a = 0; a < n; ++a) {
            if ((claim[i].left >> a & 1u) == 0) continue;
            // A left attribute is extraneous when the left side without it still reaches the whole
            // right side under the claim itself. For example, with AB->C and A->B, dropping B
            // leaves A, whose closure ABC contains C.
            const bool extra = inside(
                claim[i].right, closureOf(claim[i].left & ~(1u << a), claim));
            extraneous += extra;
            EXPECT_EQ(failed(CoverProperty::kNoExtraneousAttribute, at, a),
                      extra ? 1 : 0);
          }
        }
        for (std::size_t p = 0; p < pieces.size(); ++p) {
          // The rest includes the other pieces of the same claim, so one merged attribute implied
          // by its siblings plus other dependencies is caught.
          std::vector<oracle::MaskFd> rest = pieces;
          rest.erase(rest.begin() + static_cast<long>(p));
          const bool extra =
              inside(pieces[p].right, closureOf(pieces[p].left, rest));
          redundant += extra;
          const auto [i, a] = pieceOf[p];
          // A dependency with one right attribute is redundant as a whole and reported with
          // attribute -1; a merged one is reported per attribute.
          const bool alone = std::popcount(claim[i].right) == 1;
          EXPECT_EQ(failed(CoverProperty::kNoRedundantDependency, i,
                           alone ? -1 : a),
                    extra ? 1 : 0);
        }
      });
  EXPECT_GT(extraneous, 50);
  EXPECT_GT(redundant, 50);
}

// missing is what the correct closure has and the answer lacks, extra the reverse: {0,1,2} against
// {0,3} gives missing {1,2} and extra {3}.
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
