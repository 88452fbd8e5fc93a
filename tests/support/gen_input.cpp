// Writes a generated checker input to standard output.
// usage: gen_input ATTRIBUTES DEPENDENCIES TABLES [SEED [CHAIN_TABLES]]
//        gen_input --ladder ATTRIBUTES [SEED [DEPENDENCIES]]
//        gen_input --data ROWS [SEED]     (CSV of orders)
//        gen_input --data-schema          (their schema)
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/support/InputGenerator.h"

int main(int argc, char* argv[]) {
  if (argc == 2 && std::string(argv[1]) == "--data-schema") {
    std::cout << fdtools::dataSchema();
    return 0;
  }
  if (argc >= 3 && argc <= 4 && std::string(argv[1]) == "--data") {
    // strtoull reads base 10 and gives 0 for text without digits, so a bad ROWS yields the header
    // alone; SEED defaults to 1.
    const std::uint64_t seed =
        argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    std::cout << fdtools::generateDataCsv(std::strtoull(argv[2], nullptr, 10),
                                          seed);
    return 0;
  }
  if (argc >= 3 && argc <= 5 && std::string(argv[1]) == "--ladder") {
    const std::uint64_t seed =
        argc >= 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // Without DEPENDENCIES, -1 asks for one dependency per attribute.
    const int dependencies = argc == 5 ? std::atoi(argv[4]) : -1;
    std::cout << fdtools::generateLadderInput(std::atoi(argv[2]), seed,
                                              dependencies);
    return 0;
  }
  // The plain form takes three to five numbers; anything else prints the usage and exits with
  // status 2.
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr,
                 "usage: gen_input ATTRIBUTES DEPENDENCIES TABLES "
                 "[SEED [CHAIN_TABLES]]\n"
                 "       gen_input --ladder ATTRIBUTES [SEED "
                 "[DEPENDENCIES]]\n"
                 "       gen_input --data ROWS [SEED]\n"
                 "       gen_input --data-schema\n");
    return 2;
  }
  // An omitted SEED or CHAIN_TABLES keeps InputShape's default of 1 or 4. atoi gives 0 for
  // non-numbers, and generateCheckerInput raises attributes and tables below their minimums.
  fdtools::InputShape shape;
  shape.attributes = std::atoi(argv[1]);
  shape.dependencies = std::atoi(argv[2]);
  shape.tables = std::atoi(argv[3]);
  if (argc >= 5) shape.seed = std::strtoull(argv[4], nullptr, 10);
  if (argc == 6) shape.chainTables = std::atoi(argv[5]);
  std::cout << fdtools::generateCheckerInput(shape);
  return 0;
}
