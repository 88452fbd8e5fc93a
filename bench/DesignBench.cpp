// Benchmarks of the design engine on generated inputs: the preservation
// test, the minimal cover and key enumeration, each without reading the
// file or writing an answer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/Audit.h"
#include "design/DataCheck.h"
#include "design/Multivalued.h"
#include "design/Schema.h"
#include "design/Synthesis.h"
#include "notation/DataTable.h"
#include "notation/InputFormat.h"
#include "report/Generate.h"
#include "report/Grade.h"
#include "tests/support/InputGenerator.h"

namespace fdtools {
namespace {

design::Schema schemaOf(const std::string& text) {
  notation::ParsedInput input;
  notation::ParseError error;
  if (!notation::parseInput(text, input, error)) std::abort();
  return design::Schema(input.tables, input.dependencies);
}

design::Schema generated(int attributes, int dependencies, int tables,
                         int chainTables) {
  InputShape shape;
  shape.attributes = attributes;
  shape.dependencies = dependencies;
  shape.tables = tables;
  shape.chainTables = chainTables;
  return schemaOf(generateCheckerInput(shape));
}

// Arguments: attributes, dependencies, tables, tables per chain.
void BM_Preserve(benchmark::State& state) {
  const design::Schema schema = generated(
      static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
      static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
  for (auto _ : state) {
    design::Audit audit(schema);
    benchmark::DoNotOptimize(audit.preservation());
  }
}
BENCHMARK(BM_Preserve)
    ->Args({1000, 2000, 100, 100})
    ->Args({5000, 10000, 500, 4})
    ->Unit(benchmark::kMillisecond);

void BM_Cover(benchmark::State& state) {
  const design::Schema schema = generated(5000, 10000, 500, 4);
  for (auto _ : state) {
    design::Audit audit(schema);
    benchmark::DoNotOptimize(audit.cover());
  }
}
BENCHMARK(BM_Cover)->Unit(benchmark::kMillisecond);

// A1..An, B1..Bn with Ai->Bi and Bi->Ai: 2^n keys, all of them listed
// (the key limit raised to 2^n, and the key search's budget with it).
void BM_KeysOfPairs(benchmark::State& state) {
  std::string text = "\n";
  for (int i = 1; i <= state.range(0); ++i) {
    const std::string n = std::to_string(i);
    text += "A" + n + "->B" + n + "\nB" + n + "->A" + n + "\n";
  }
  const design::Schema schema = schemaOf(text);
  const int keys = 1 << state.range(0);
  for (auto _ : state) {
    design::Audit audit(schema, std::max(keys, design::kDefaultMaxKeys));
    if (!audit.keys().complete()) std::abort();
    benchmark::DoNotOptimize(audit.keys());
  }
}
BENCHMARK(BM_KeysOfPairs)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

// The ladder of random schemas that peers are compared on (see
// generateLadderInput): 300 attributes, seed 4, 100 dependencies, 6,144
// keys. The normal forms with every key listed, and brief, without them.
void BM_NormalFormsOfLadder(benchmark::State& state) {
  const design::Schema schema = schemaOf(generateLadderInput(300, 4, 100));
  const bool brief = state.range(0) != 0;
  for (auto _ : state) {
    design::Audit audit(schema);
    benchmark::DoNotOptimize(audit.normalForms(brief));
  }
}
BENCHMARK(BM_NormalFormsOfLadder)
    ->ArgName("brief")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The BCNF decomposition of the slowest 50-attribute ladder schema among
// seeds 1 to 30 (seed 12), where each table is projected exactly.
void BM_BcnfOfLadder(benchmark::State& state) {
  const design::Schema schema = schemaOf(generateLadderInput(50, 12));
  for (auto _ : state) {
    design::WorkBudget budget{design::kRunWorkBudget};
    benchmark::DoNotOptimize(design::decomposeBcnf(
        schema.attributeCount(), schema.dependencies(), budget));
  }
}
BENCHMARK(BM_BcnfOfLadder)->Unit(benchmark::kMillisecond);

// A generated input with every dependency read as an MVD. Arguments:
// attributes, MVDs; the basis of the first MVD's left side, and of the
// empty set.
void BM_DependencyBasis(benchmark::State& state) {
  InputShape shape;
  shape.attributes = static_cast<int>(state.range(0));
  shape.dependencies = static_cast<int>(state.range(1));
  shape.tables = 1;
  notation::ParsedInput input;
  notation::ParseError error;
  if (!notation::parseInput(generateCheckerInput(shape), input, error)) {
    std::abort();
  }
  for (design::NamedDependency& dependency : input.dependencies) {
    dependency.multivalued = true;
  }
  const design::Schema schema(input.tables, input.dependencies);
  const design::MixedImplication implication(schema.attributeCount(), {},
                                             schema.multivalued());
  const design::AttributeSet x = schema.multivalued().front().left;
  const design::AttributeSet none(schema.attributeCount());
  for (auto _ : state) {
    benchmark::DoNotOptimize(implication.basis(x));
    benchmark::DoNotOptimize(implication.basis(none));
  }
}
BENCHMARK(BM_DependencyBasis)
    ->Args({200, 400})
    ->Args({2000, 4000})
    ->Unit(benchmark::kMillisecond);

// A table of orders (gen_input --data), read from CSV, then every column
// of it checked as a dependency order -> column, and its keys searched
// within their budget. Argument: rows.
void BM_ReadData(benchmark::State& state) {
  const std::string csv =
      generateDataCsv(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    std::vector<notation::DataTable> tables;
    notation::DataReadError error;
    if (!notation::readDataTables(csv, 0, tables, error)) std::abort();
    benchmark::DoNotOptimize(tables);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(csv.size()));
}
BENCHMARK(BM_ReadData)->Arg(100000)->Unit(benchmark::kMillisecond);

// The table of orders of `rows` rows, read.
notation::DataTable orders(std::int64_t rows) {
  std::vector<notation::DataTable> tables;
  notation::DataReadError error;
  if (!notation::readDataTables(
          generateDataCsv(static_cast<std::size_t>(rows), 1), 0, tables,
          error)) {
    std::abort();
  }
  return std::move(tables.front());
}

void BM_CheckDataDependencies(benchmark::State& state) {
  const notation::DataTable table = orders(state.range(0));
  const design::DataColumns& data = table.data;
  for (auto _ : state) {
    for (int c = 1; c < data.columnCount(); ++c) {
      benchmark::DoNotOptimize(design::checkFunctional(data, {0}, {c}));
      benchmark::DoNotOptimize(design::checkFunctional(data, {c}, {0}));
    }
  }
}
BENCHMARK(BM_CheckDataDependencies)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_DataKeys(benchmark::State& state) {
  const notation::DataTable table = orders(state.range(0));
  for (auto _ : state) {
    design::WorkBudget budget{design::kDataKeysWorkBudget};
    benchmark::DoNotOptimize(
        design::dataKeys(table.data, design::kDefaultMaxKeys, budget));
  }
}
BENCHMARK(BM_DataKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A class's answers to one exercise of 8 attributes, every question on
// each sheet, one in three wrong somewhere: grade reads and judges each.
void BM_GradeAnswers(benchmark::State& state) {
  const std::string exercise =
      "R(A,B,C,D,E,F,G,H)\nR1(A,B,C,D)\nR2(C,E,F)\nR3(A,G,H)\n"
      "AB -> C\nC -> D\nC -> EF\nA -> G\nG -> H\nE -> F\n";
  const std::string sheets[] = {
      "# student 1\nkeys: AB\nclosure AB: ABCDEFGH\ncover:\n AB -> C\n"
      " C -> D\n C -> E\n A -> G\n G -> H\n E -> F\nform: 1NF\n"
      "form R1: 2NF\ndecomposition:\n S1(A,B,C)\n S2(C,D,E)\n S3(E,F)\n"
      " S4(A,G)\n S5(G,H)\n",
      "# student 2\nkeys: AB, ABC\nclosure AB: ABCD\ncover:\n AB -> CD\n"
      " C -> EF\n AC -> G\n G -> H\nform: 2NF\nform R1: BCNF\n"
      "decomposition:\n S1(A,B,C)\n S2(C,D,E,F)\n S3(A,G,H)\n",
      "# student 3\nkeys: {A,B}\nclosure {A,B}: {A,B,C,D,E,F,G,H}\n"
      "cover: AB -> C; C -> D; C -> E; E -> F; A -> G; G -> H\nform: 1NF\n"
      "form R1: 2NF\ndecomposition:\n S1(A,B,C,D)\n S2(E,F,G,H)\n",
  };
  std::vector<report::AnswerInput> answers;
  const int count = static_cast<int>(state.range(0));
  for (int a = 0; a < count; ++a) {
    answers.push_back({"sheet" + std::to_string(a), sheets[a % 3], ""});
  }
  report::Request request;
  request.command = report::Command::kGrade;
  for (auto _ : state) {
    const report::GradeOutcome outcome =
        report::grade(exercise, answers, request);
    if (outcome.error || outcome.grades.answers.size() != answers.size()) {
      std::abort();
    }
    benchmark::DoNotOptimize(outcome.grades.answers.back().points);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GradeAnswers)->Arg(1000)->Unit(benchmark::kMillisecond);

// 100 exercises of 8 attributes, each written, read back and answered with
// its steps, as `fdtools generate --count 100` makes them: arg 0 asks only
// for the attributes, 1 for exactly 2 keys, 2 for 3NF exactly, 3 for a
// lossless split into 3 tables losing one dependency.
void BM_GenerateExercises(benchmark::State& state) {
  report::Request request;
  request.command = report::Command::kGenerate;
  request.generate.attributes = 8;
  request.generate.count = 100;
  switch (state.range(0)) {
    case 1:
      request.generate.keys = 2;
      break;
    case 2:
      request.generate.form = design::NormalFormName::k3nf;
      break;
    case 3:
      request.generate.tables = 3;
      request.generate.lossless = true;
      request.generate.lost = 1;
      break;
    default:
      break;
  }
  for (auto _ : state) {
    const report::GenerateOutcome made = report::generateExercises(request);
    if (made.error || made.answer.variants.size() != 100) std::abort();
    benchmark::DoNotOptimize(made.answer.drawn);
  }
}
BENCHMARK(BM_GenerateExercises)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fdtools

BENCHMARK_MAIN();
