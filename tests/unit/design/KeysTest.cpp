// Keys against its definition, by brute force on random schemas of up
// to 8 attributes, with attribute sets in every form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/ClosureIndex.h"
#include "design/Cover.h"
#include "design/Keys.h"
#include "tests/support/Oracle.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

// Tests findKeys against the brute-force key list, once for each set form the fixture is
// instantiated with. On random schemas of up to 8 attributes, given as a minimal cover, the
// enumeration must be complete and match the oracle's keys, their union as the prime set, and
// listOrder. A 16-key schema then shows that maxKeys and the work budget cut the enumeration short
// and mark it incomplete.
class KeysProperties : public SetFormTest {};
FDTOOLS_FOR_EVERY_SET_FORM(KeysProperties);

TEST_P(KeysProperties, KeysAreExactlyTheMinimalSuperkeys) {
  int several = 0;
  forEachRandomSchema(
      3, kRounds, 8, [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        const Mask all = allOf(n);
        WorkBudget budget{kKeyWorkBudget};
        // A limit of 1000 keys with the standard budget lets the enumeration run to the end on
        // these schemas.
        const KeySet found = findKeys(
            n, toSet(n, all), minimalCover(n, toDependencies(n, schema.fds)),
            1000, budget);
        std::vector<Mask> keys;
        for (const AttributeSet& key : found.keys) keys.push_back(toMask(key));
        std::vector<Mask> expected = bruteKeys(all, schema.fds);
        Mask prime = 0;
        for (const Mask k : expected) prime |= k;
        std::vector<Mask> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        // Completeness is checked first, since a cut enumeration could not match the full key
        // list.
        ASSERT_TRUE(found.complete());
        ASSERT_EQ(sorted, expected);
        ASSERT_EQ(toMask(found.prime), prime);
        ASSERT_TRUE(std::is_sorted(found.keys.begin(), found.keys.end(),
                                   AttributeSet::listOrder));
        // Schemas with several keys must be frequent enough to test more than the single-key case.
        several += keys.size() > 1 ? 1 : 0;
      });
  EXPECT_GT(several, kRounds / 20);
}

TEST_P(KeysProperties, KeyLimitStopsTheEnumeration) {
  // A1..A4, B1..B4 with Ai<->Bi: 16 keys.
  std::vector<MaskFd> fds;
  for (int i = 0; i < 4; ++i) {
    // Each key takes one attribute from each Ai, Bi pair, giving 2^4 = 16 keys.
    fds.push_back({1u << i, 1u << (i + 4)});
    fds.push_back({1u << (i + 4), 1u << i});
  }
  const std::vector<Dependency> dependencies = toDependencies(8, fds);
  const AttributeSet all = toSet(8, allOf(8));
  struct Case {
    int maxKeys;
    std::size_t keys;
    bool complete;
  };
  // Any limit below 16 stops early and leaves the set incomplete; a limit of 16 or more lists all
  // 16 and completes.
  const Case cases[] = {
      {1, 1, false}, {15, 15, false}, {16, 16, true}, {100, 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxKeys);
    WorkBudget budget{kKeyWorkBudget};
    const KeySet found = findKeys(8, all, dependencies, c.maxKeys, budget);
    EXPECT_EQ(found.keys.size(), c.keys);
    EXPECT_EQ(found.complete(), c.complete);
  }
  // Ten units of work cannot cover the enumeration.
  WorkBudget little{10};
  const KeySet starved = findKeys(8, all, dependencies, 100, little);
  EXPECT_FALSE(starved.complete());
  // It spent what it did, past what was left too, and nothing is left.
  EXPECT_EQ(little.left, 0u);
  EXPECT_GT(little.spent, 10u);
  EXPECT_LT(starved.keys.size(), 16u);
}

}  // namespace
}  // namespace fdtools::design
