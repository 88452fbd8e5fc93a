// Each witness instance against what it claims, by the definitions on
// random schemas: the rows satisfy the dependencies they must, and show
// the failure (the extra row of a lossy join, the broken dependency, the
// tables that each keep their own dependencies while the whole breaks one).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "design/Chase.h"
#include "design/ClosureIndex.h"
#include "design/Cover.h"
#include "design/Preservation.h"
#include "design/Witness.h"
#include "tests/support/MixedOracle.h"
#include "tests/unit/design/PropertyTest.h"

namespace fdtools::design {
namespace {

bool satisfiesAll(const Witness& witness, const std::vector<MaskFd>& fds) {
  return std::all_of(fds.begin(), fds.end(),
                     [&](const MaskFd& fd) { return satisfies(witness, fd); });
}

// The witness's rows projected onto `table`.
Witness projected(const Witness& witness, Mask table) {
  Witness part;
  for (const int column : witness.columns) {
    if (table >> column & 1) part.columns.push_back(column);
  }
  for (const auto& row : witness.rows) {
    part.rows.push_back(on(witness, row, table));
  }
  return part;
}

class WitnessProperties : public SetFormTest {};
FDTOOLS_FOR_EVERY_SET_FORM(WitnessProperties);

// Of a dependency X -> Y that the other set G does not imply: two rows
// that satisfy G and break X -> Y.
TEST_P(WitnessProperties, NotImpliedBreaksTheDependencyAndKeepsTheOthers) {
  int shown = 0;
  forEachRandomSchema(
      51, kRounds, 7,
      [&](const SmallSchema& schema, RandomSchemas& random, int) {
        const int n = schema.attributes;
        std::vector<MaskFd> other;
        for (int f = random.between(0, 5); f > 0; --f) {
          other.push_back({random.subset(n, 0, 2), random.subset(n, 1, 2)});
        }
        for (const MaskFd& fd : schema.fds) {
          const Mask reached = closureOf(fd.left, other);
          if (inside(fd.right, reached)) continue;
          const Witness witness =
              twoRowsAgreeingOn(toSet(n, allOf(n)), toSet(n, reached));
          ASSERT_EQ(witness.rows.size(), 2u);
          EXPECT_TRUE(satisfiesAll(witness, other));
          EXPECT_FALSE(satisfies(witness, fd));
          ++shown;
        }
      });
  EXPECT_GT(shown, kRounds);
}

// Of a lossy join: rows that satisfy F, and a joined row that every
// table's projection holds and the rows do not.
TEST_P(WitnessProperties, LossyJoinRowsSatisfyFAndJoinToAnExtraRow) {
  int shown = 0;
  forEachRandomSchema(
      52, kRounds, 7, [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        std::vector<AttributeSet> tables;
        for (const Mask table : schema.tables)
          tables.push_back(toSet(n, table));
        const ChaseResult result =
            chase(n, tables, minimalCover(n, toDependencies(n, schema.fds)));
        const std::optional<Witness> witness = lossyJoinWitness(n, result);
        ASSERT_EQ(witness.has_value(), !result.lossless);
        if (!witness) return;
        EXPECT_TRUE(satisfiesAll(*witness, schema.fds));
        EXPECT_EQ(std::count(witness->rows.begin(), witness->rows.end(),
                             witness->joinedRow),
                  0);
        // The join of the projections holds the row: each table's
        // projection holds its part.
        for (const Mask table : schema.tables) {
          const Witness part = projected(*witness, table);
          const std::vector<int> wanted =
              on(*witness, witness->joinedRow, table);
          EXPECT_NE(std::find(part.rows.begin(), part.rows.end(), wanted),
                    part.rows.end())
              << "table " << table;
        }
        ++shown;
      });
  EXPECT_GT(shown, kRounds / 10);
}

// Of a lost dependency: two rows whose projection onto each table
// satisfies every dependency that holds in it, while X -> Y fails.
TEST_P(WitnessProperties, LostDependencyKeepsEachTableLegal) {
  int shown = 0;
  forEachRandomSchema(
      53, kRounds, 7, [&](const SmallSchema& schema, RandomSchemas&, int) {
        const int n = schema.attributes;
        const std::vector<Dependency> fds = toDependencies(n, schema.fds);
        std::vector<AttributeSet> tables;
        for (const Mask table : schema.tables)
          tables.push_back(toSet(n, table));
        ClosureIndex index(n, fds);
        PreservationTester tester(tables, index);
        for (std::size_t d = 0; d < fds.size(); ++d) {
          const DependencyPreservation test = tester.test(fds[d], true);
          if (test.preserved) continue;
          const Witness witness =
              twoRowsAgreeingOn(toSet(n, allOf(n)), test.reached);
          EXPECT_FALSE(satisfies(witness, schema.fds[d]));
          for (const Mask table : schema.tables) {
            EXPECT_TRUE(satisfiesAll(projected(witness, table),
                                     bruteProjection(table, schema.fds)))
                << "table " << table;
          }
          ++shown;
        }
      });
  EXPECT_GT(shown, kRounds / 10);
}

// Under FDs and MVDs: the chased rows satisfy both kinds, and the first two
// agree exactly on the closure of the set they started agreeing on.
TEST(Witness, ChasedRowsSatisfyFdsAndMvdsAndAgreeOnTheClosure) {
  RandomSchemas random(54);
  int grown = 0;
  for (int round = 0; round < 400; ++round) {
    const oracle::MixedSchema schema = randomMixed(random, 6, 5, 2);
    const int n = schema.attributes;
    SCOPED_TRACE(describe(schema));
    const oracle::MixedDefinitions definitions(schema);
    const Mask x = random.subset(n, 0, 2);
    const std::optional<Witness> witness =
        chasedRows(n, toSet(n, x), toDependencies(n, schema.fds),
                   toDependencies(n, schema.mvds));
    ASSERT_EQ(witness.has_value(), definitions.closure(x) != allOf(n));
    if (!witness) continue;
    EXPECT_TRUE(satisfiesAll(*witness, schema.fds));
    // X ->> Y: for two rows that agree on X, the row with X and Y of the
    // first and the rest of the second is there too.
    for (const MaskFd& mvd : schema.mvds) {
      const Mask copied = mvd.left | mvd.right;
      for (const auto& s : witness->rows) {
        for (const auto& t : witness->rows) {
          if (on(*witness, s, mvd.left) != on(*witness, t, mvd.left)) continue;
          std::vector<int> mixed = t;
          for (std::size_t c = 0; c < mixed.size(); ++c) {
            if (copied >> c & 1) mixed[c] = s[c];
          }
          EXPECT_NE(
              std::find(witness->rows.begin(), witness->rows.end(), mixed),
              witness->rows.end());
        }
      }
    }
    Mask agree = 0;
    for (int a = 0; a < n; ++a) {
      if (witness->rows[0][a] == witness->rows[1][a]) agree |= 1u << a;
    }
    EXPECT_EQ(agree, definitions.closure(x));
    grown += witness->rows.size() > 2 ? 1 : 0;
  }
  // The MVDs add rows in many draws.
  EXPECT_GT(grown, 40);
}

}  // namespace
}  // namespace fdtools::design
