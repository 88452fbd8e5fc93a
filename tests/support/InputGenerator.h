// Deterministic checker inputs of a chosen size in which every dependency is
// preserved, so that a run tests all of them.
#ifndef TESTS_SUPPORT_INPUTGENERATOR_H_
#define TESTS_SUPPORT_INPUTGENERATOR_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace fdtools {

struct InputShape {
  int attributes = 200;
  int dependencies = 400;
  int tables = 40;
  std::uint64_t seed = 1;
  // How many tables one dependency chain spans; the attributes are cut
  // into chains of that length. As many as `tables` gives one chain
  // through the whole schema, the costliest shape for the checker.
  int chainTables = 4;
};

// Attributes a0..aN-1 lie in overlapping windows, one per table, so that
// consecutive attributes always share a table. The dependencies, shuffled:
// chains a_i -> a_i+1 (each link inside a table); long-range a_i -> a_j,
// j > i in the same chain, which hold only through the chain and, with the
// tables shuffled, need several passes; and local ones with both sides in
// one table.
// Fewer than two attributes, fewer than one table, or fewer dependencies
// than the chain needs are raised to those minimums.
std::string generateCheckerInput(const InputShape& shape);

// A random schema of the shape peers are compared on: attributes A0..An-1,
// tables the windows A0..A4, A5..A9, ... (the last one shorter), and
// `dependencies` (n when negative) dependencies, each inside one window drawn at random: a left side of 1 to
// 3 distinct attributes and one attribute outside it on the right, all
// drawn from `seed`. At least two attributes.
std::string generateLadderInput(int attributes, std::uint64_t seed,
                                int dependencies = -1);

// A table of orders as CSV with a header row, `rows` rows of 20 columns,
// drawn from `seed`: an order number, then customers, products, days and
// stores with what depends on each (a customer's name and city, a city's
// country, a product's name, category and price, a day's month and
// weekday, a store's city), and a few columns of their own. The
// dependencies of `dataSchema()` hold in it, but one.
std::string generateDataCsv(std::size_t rows, std::uint64_t seed);

// The schema of those orders in the exercise notation, with the
// dependencies that hold and one that does not (city -> store).
std::string dataSchema();

}  // namespace fdtools

#endif  // TESTS_SUPPORT_INPUTGENERATOR_H_
