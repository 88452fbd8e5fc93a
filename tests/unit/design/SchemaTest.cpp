/*
 * Checks the attribute set and the schema built on it. A few fixed cases pin down iteration across
 * word boundaries, the list order of sets, and the order used for names. A randomized round
 * compares every set operation with std::set, using operands of different widths and sizes. The
 * last tests build schemas from parsed text and from bare dependencies, covering merged duplicate
 * names, ids given in name order, and attributes that no table holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "design/AttributeSet.h"
#include "design/Schema.h"
#include "notation/InputFormat.h"

namespace fdtools::design {
using namespace fdtools::notation;
namespace {

TEST(AttributeSet, IterationAndComparisonAcrossWords) {
  // The ids 63, 64 and 127 sit at the edges of consecutive 64-id blocks, so iteration and next()
  // must step from one block into the next.
  const AttributeSet set = AttributeSet::of(200, {0, 63, 64, 127, 199});
  EXPECT_EQ(set.ids(), (std::vector<int>{0, 63, 64, 127, 199}));
  EXPECT_EQ(set.size(), 5);
  EXPECT_EQ(set.next(64), 127);
  // next() after the largest member returns -1, as first() does on an empty set.
  EXPECT_EQ(set.next(199), -1);
  // Width does not matter to equality or subsets.
  const AttributeSet narrow = AttributeSet::of(1, {0});
  const AttributeSet wide = AttributeSet::of(300, {0});
  EXPECT_TRUE(narrow == wide);
  EXPECT_TRUE(wide.isSubsetOf(set));
  EXPECT_FALSE(set.isSubsetOf(wide));
  // Subtracting the one-member set removes 0, so the smallest remaining id is 63.
  EXPECT_EQ((set - wide).first(), 63);
  EXPECT_TRUE(AttributeSet(500).empty());
  EXPECT_EQ(AttributeSet(500).first(), -1);
}

// Names sort as a person reads them, and the order is a strict total one:
// every pair is ordered one way exactly, or is the same name.
TEST(Schema, NamesInTheOrderAPersonReadsThem) {
  // The list is in ascending order. The double loop expects nameLess(i, j) exactly when i < j,
  // including i == j, which must be false. Digit runs compare by value ("A2" before "A10", "x9y10"
  // before "x10"). Of equal values, the one with more leading zeros comes first ("A01" before
  // "A1", "A010" before "A10"). Uppercase comes before lowercase.
  const std::vector<std::string> ordered = {
      "",    "A",    "A0",   "A01",   "A1",   "A2",      "A010",
      "A10", "A10b", "A10c", "A11",   "A100", "Attr3",   "Attr10",
      "B",   "a",    "x9y2", "x9y10", "x10",  "\xc3\xa9"};
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    for (std::size_t j = 0; j < ordered.size(); ++j) {
      EXPECT_EQ(nameLess(ordered[i], ordered[j]), i < j)
          << ordered[i] << " " << ordered[j];
    }
  }
  // Ids follow the sorted names, not the order in the table, so "Attr10" gets id 2.
  const Schema schema({{"Attr10", "Attr3", "Attr0"}}, {});
  EXPECT_EQ(schema.names(),
            (std::vector<std::string>{"Attr0", "Attr3", "Attr10"}));
  EXPECT_EQ(schema.idOf("Attr10"), 2);
  // "Attr010" has the same numeric value as "Attr10" but is a different name, so the lookup finds
  // nothing.
  EXPECT_EQ(schema.idOf("Attr010"), -1);
}

// Every operation against std::set, with operands of either form and of
// different widths.
TEST(AttributeSet, OperationsAgreeWithStdSetInEitherForm) {
  // The fixed seed makes every round reproducible.
  std::mt19937 random(11);
  const auto below = [&](int bound) {
    return std::uniform_int_distribution<>(0, bound - 1)(random);
  };
  using Reference = std::set<int>;
  // Draws may repeat an id, so the set can end up smaller than `count`. One time in four the
  // smallest id is erased, so erase is tested too.
  const auto make = [&](int width, int count, Reference& reference) {
    AttributeSet set(width);
    for (int i = 0; i < count; ++i) {
      const int id = below(width);
      set.insert(id);
      reference.insert(id);
    }
    if (below(4) == 0 && !reference.empty()) {
      const int id = *reference.begin();
      set.erase(id);
      reference.erase(id);
    }
    return set;
  };
  const auto same = [](const AttributeSet& set, const Reference& reference) {
    return set.ids() == std::vector<int>(reference.begin(), reference.end()) &&
           set.size() == static_cast<int>(reference.size()) &&
           set.empty() == reference.empty();
  };
  for (int round = 0; round < 5000; ++round) {
    // The two operands get independent widths from 1 to 300, so each operation also meets operands
    // of unequal width.
    const int widthA = 1 + below(300);
    const int widthB = 1 + below(300);
    Reference ra;
    Reference rb;
    // Few ids make lists, many make bit sets.
    const AttributeSet a = make(widthA, below(2) ? below(4) : below(200), ra);
    const AttributeSet b = make(widthB, below(2) ? below(4) : below(200), rb);
    SCOPED_TRACE(round);
    ASSERT_TRUE(same(a, ra));
    Reference expected;
    std::set_union(ra.begin(), ra.end(), rb.begin(), rb.end(),
                   std::inserter(expected, expected.end()));
    ASSERT_TRUE(same(a | b, expected));
    expected.clear();
    std::set_intersection(ra.begin(), ra.end(), rb.begin(), rb.end(),
                          std::inserter(expected, expected.end()));
    ASSERT_TRUE(same(a & b, expected));
    // intersects is checked while `expected` still holds the intersection.
    ASSERT_EQ(a.intersects(b), !expected.empty());
    expected.clear();
    std::set_difference(ra.begin(), ra.end(), rb.begin(), rb.end(),
                        std::inserter(expected, expected.end()));
    ASSERT_TRUE(same(a - b, expected));
    // a is a subset of b exactly when a - b, held in `expected` here, is empty.
    ASSERT_EQ(a.isSubsetOf(b), expected.empty());
    ASSERT_EQ(a == b, ra == rb);
    // The probe can reach 319, past either width. contains must then be false, and next must
    // return -1 when no later member exists.
    const int probe = below(320);
    ASSERT_EQ(a.contains(probe), ra.count(probe) == 1);
    const auto after = ra.upper_bound(probe);
    ASSERT_EQ(a.next(probe), after == ra.end() ? -1 : *after);
  }
}

TEST(AttributeSet, ListOrderIsBySizeThenElementwise) {
  struct Case {
    std::vector<int> a;
    std::vector<int> b;
    bool aFirst;
  };
  // Smaller sets come first ({5} before {0,1}). Sets of equal size are compared element by element
  // ({0,2} before {1,2}; {0,3} after {0,2}). Equal sets give false, so the order is strict, and
  // the empty set precedes {0}.
  const Case cases[] = {
      {{5}, {0, 1}, true},       {{0, 2}, {1}, false},
      {{0, 2}, {1, 2}, true},    {{0, 3}, {0, 2}, false},
      {{0, 70}, {0, 70}, false}, {{}, {0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributeSet::listOrder(AttributeSet::of(100, c.a),
                                      AttributeSet::of(100, c.b)),
              c.aFirst);
  }
}

TEST(Schema, NamesAreInternedInNameOrderAndMerged) {
  ParsedInput input;
  ParseError error;
  // The text has two tables, a blank line, and one dependency. The first table repeats "b" and the
  // dependency's left side repeats "a", so both repeats must collapse.
  ASSERT_TRUE(parseInput("b,a,b\n\xE9,A\n\na,a->Z,\xE9\n", input, error));
  const Schema schema(input.tables, input.dependencies);
  // Sorted by nameLess, uppercase first and the byte-escaped name last. Ids 0 to 4 follow this
  // order.
  EXPECT_EQ(schema.names(),
            (std::vector<std::string>{"A", "Z", "a", "b", "\xE9"}));
  ASSERT_EQ(schema.tables().size(), 2u);
  // "b,a,b" becomes {a, b}, ids {2, 3}.
  EXPECT_EQ(schema.tables()[0].ids(), (std::vector<int>{2, 3}));
  EXPECT_EQ(schema.dependencies()[0].left.ids(), (std::vector<int>{2}));
  EXPECT_EQ(schema.dependencies()[0].right.ids(), (std::vector<int>{1, 4}));
  // "Z" appears only in the dependency, so it is the one uncovered attribute (id 1).
  EXPECT_EQ(schema.uncoveredAttributes().ids(), (std::vector<int>{1}));
  EXPECT_TRUE(schema.tablesGiven());
  EXPECT_EQ(schema.idOf("Z"), 1);
  // Lookup is case-sensitive: "z" is unknown.
  EXPECT_EQ(schema.idOf("z"), -1);
}

TEST(Schema, WithoutTablesOneTableHoldsEverything) {
  // Here B -> A gets ids A = 0 and B = 1 by name order. The implicit single table therefore holds
  // {0, 1} and leaves nothing uncovered.
  const Schema schema({}, {{{"B"}, {"A"}}});
  EXPECT_FALSE(schema.tablesGiven());
  ASSERT_EQ(schema.tables().size(), 1u);
  EXPECT_EQ(schema.tables()[0].ids(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(schema.uncoveredAttributes().empty());
}

}  // namespace
}  // namespace fdtools::design
