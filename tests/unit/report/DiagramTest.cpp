// Diagrams laid out on random schemas of up to 40 attributes: no two boxes
// or labels overlap, everything lies on the canvas, each arrow has a head
// per attribute it points to, partial and transitive dependencies are the
// ones the definitions say, and the same input gives the same bytes.
#include "report/Diagram.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/Pipeline.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

struct Rect {
  double x, y, width, height;
};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

// A schema of `n` attributes named by letters and numbers, with random
// dependencies over them, and two tables.
std::string randomSchema(std::mt19937& random, int n) {
  const auto name = [](int a) {
    return std::string(1, static_cast<char>('A' + a % 26)) +
           (a >= 26 ? std::to_string(a / 26) : "");
  };
  std::string text = "R(";
  for (int a = 0; a < n; ++a) text += (a ? ", " : "") + name(a);
  text += ")\nR1(";
  for (int a = 0; a < n / 2 + 1; ++a) text += (a ? ", " : "") + name(a);
  text += ")\nR2(";
  for (int a = n / 2; a < n; ++a) text += (a > n / 2 ? ", " : "") + name(a);
  text += ")\n";
  std::uniform_int_distribution<int> pick(0, n - 1);
  for (int d = std::uniform_int_distribution<int>(1, n)(random); d > 0; --d) {
    const int left = pick(random);
    const int other = pick(random);
    int right = pick(random);
    if (right == left) right = (right + 1) % n;
    text += "{" + name(left) + (other != left && other != right && d % 2
                                    ? ", " + name(other)
                                    : "") +
            "} -> {" + name(right) + "}\n";
  }
  return text;
}

Answers answersOf(const std::string& text) {
  Request request;
  request.command = Command::kNormalForms;
  request.letters = notation::LetterMode::kWords;
  const Outcome outcome = run(text, std::nullopt, request);
  EXPECT_FALSE(outcome.error) << outcome.error->message << "\n" << text;
  return outcome.answers;
}

void expectNoOverlap(const DiagramLayout& layout) {
  std::vector<Rect> rects;
  for (const auto& box : layout.boxes) rects.push_back({box.x, box.y, box.width, box.height});
  for (const auto& label : layout.labels) {
    rects.push_back({label.x, label.y, label.width, label.height});
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_GE(rects[i].x, 0);
    EXPECT_GE(rects[i].y, 0);
    EXPECT_LE(rects[i].x + rects[i].width, layout.width);
    EXPECT_LE(rects[i].y + rects[i].height, layout.height);
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(overlap(rects[i], rects[j])) << i << " and " << j;
    }
  }
  for (const auto& path : layout.paths) {
    for (const auto& [x, y] : path.points) {
      EXPECT_TRUE(x >= 0 && x <= layout.width && y >= 0 && y <= layout.height);
    }
  }
}

TEST(Diagram, DependencyDiagramsLaidOutWithoutOverlaps) {
  std::mt19937 random(3);
  for (int round = 0; round < 60; ++round) {
    const int n = 2 + round % 39;
    const Answers answers = answersOf(randomSchema(random, n));
    for (int table = -1; table < 2; ++table) {
      const DiagramModel model = dependencyDiagram(answers, table);
      const DiagramLayout layout = layOut(model);
      expectNoOverlap(layout);
      int heads = 0;
      std::size_t wanted = 0;
      for (const auto& arrow : model.arrows) {
        wanted += arrow.to.size() *
                  (arrow.style == DiagramModel::Arrow::Style::kMultivalued ? 2 : 1);
      }
      for (const auto& path : layout.paths) heads += path.heads;
      EXPECT_EQ(static_cast<std::size_t>(heads), wanted);
      // The same model, the same picture.
      std::ostringstream first;
      std::ostringstream second;
      writeDiagram(first, model, DiagramFormat::kSvg);
      writeDiagram(second, dependencyDiagram(answers, table), DiagramFormat::kSvg);
      EXPECT_EQ(first.str(), second.str());
    }
  }
}

TEST(Diagram, PartialAndTransitiveAsTheFormsSay) {
  const Answers answers = answersOf(
      "R(A, B, C, D, E)\n{A, B} -> {C}\n{A} -> {D}\n{C} -> {E}\n");
  const DiagramModel model = dependencyDiagram(answers, -1);
  using Style = DiagramModel::Arrow::Style;
  std::vector<Style> styles;
  for (const auto& arrow : model.arrows) styles.push_back(arrow.style);
  // AB -> C plain; A -> D partial (A is part of the key AB); C -> E
  // transitive (C is no superkey, E not prime).
  EXPECT_EQ(styles, (std::vector<Style>{Style::kPlain, Style::kPartial,
                                        Style::kTransitive}));
  EXPECT_EQ(model.marked, (std::vector<bool>{true, true, false, false, false}));
  // One left side, two ways: C -> A breaks BCNF only (A is prime), C -> D
  // is partial (C is part of the key BC): drawn apart.
  const DiagramModel split = dependencyDiagram(
      answersOf("R(A, B, C, D, E)\n{A, B} -> {C}\n{C} -> {A}\n{C} -> {D}\n"
                "{D} -> {E}\n"),
      -1);
  std::vector<std::pair<std::vector<int>, Style>> fromC;
  for (const auto& arrow : split.arrows) {
    if (arrow.from == std::vector<int>{2}) fromC.emplace_back(arrow.to, arrow.style);
  }
  EXPECT_EQ(fromC, (std::vector<std::pair<std::vector<int>, Style>>{
                       {{0}, Style::kPlain}, {{3}, Style::kPartial}}));
  // Every dependency by the definitions, not only those the form's
  // violations list: A -> E is partial too.
  const DiagramModel all = dependencyDiagram(
      answersOf("R(A, B, C, D, E)\n{A, B} -> {C}\n{C} -> {D}\n{D} -> {E}\n"
                "{A} -> {E}\n"),
      -1);
  ASSERT_EQ(all.arrows.size(), 4u);
  EXPECT_EQ(all.arrows[3].style, Style::kPartial);
  std::ostringstream svg;
  writeDiagram(svg, model, DiagramFormat::kSvg);
  EXPECT_NE(svg.str().find("<title>Dependency diagram of R</title>"), std::string::npos);
  EXPECT_NE(svg.str().find("(partial)"), std::string::npos);
}

// What holds in every row (an empty left side) and an MVD from nothing
// are drawn from a point of their own, in every format.
TEST(Diagram, EmptyLeftSides) {
  const Answers answers =
      answersOf("R(A, B, C)\nR1(A, B)\nR2(B, C)\n{} -> {A}\n{B} -> {C}\n{} ->> {C}\n");
  const DiagramModel model = dependencyDiagram(answers, -1);
  ASSERT_FALSE(model.arrows.empty());
  EXPECT_TRUE(model.arrows.front().from.empty());
  for (const DiagramFormat format : {DiagramFormat::kSvg, DiagramFormat::kDot,
                                     DiagramFormat::kTikz, DiagramFormat::kMermaid}) {
    std::ostringstream out;
    writeDiagram(out, model, format);
    EXPECT_FALSE(out.str().empty());
  }
  std::ostringstream dot;
  writeDiagram(dot, model, DiagramFormat::kDot);
  EXPECT_NE(dot.str().find("d0 [shape=point];\n  d0 -> n0 ["), std::string::npos) << dot.str();
}

// The chase replayed from its moves ends in the final tableau the chase
// itself gives; a row is marked exactly when it is all distinguished; each
// step changes something, and nothing overlaps.
TEST(Diagram, ChaseReplaysToTheFinalTableau) {
  std::mt19937 random(17);
  int lossless = 0;
  for (int round = 0; round < 40; ++round) {
    const std::string text = randomSchema(random, 3 + round % 12);
    Request request;
    request.command = Command::kDiagram;
    request.chase = true;
    request.letters = notation::LetterMode::kWords;
    const Outcome outcome = run(text, std::nullopt, request);
    ASSERT_FALSE(outcome.error) << outcome.error->message;
    const Answers& answers = outcome.answers;
    const design::ChaseSteps& steps = *answers.steps->lossless;
    const DiagramModel model = chaseDiagram(answers.schema, steps);
    ASSERT_EQ(model.grids.size(),
              std::min<std::size_t>(steps.moves.steps.size() + 1, kMaxChasePictures));
    for (std::size_t g = 1; g < model.grids.size(); ++g) {
      bool any = false;
      for (const auto& row : model.grids[g].changed) {
        for (const bool cell : row) any = any || cell;
      }
      EXPECT_TRUE(any) << "step " << g;
    }
    for (const auto& grid : model.grids) {
      int all = -1;
      for (std::size_t r = 0; r < grid.cells.size() && all < 0; ++r) {
        bool distinguished = true;
        for (const auto& cell : grid.cells[r]) distinguished = distinguished && cell == "a";
        if (distinguished) all = static_cast<int>(r);
      }
      EXPECT_EQ(grid.distinguished, all);
    }
    if (model.grids.size() == steps.moves.steps.size() + 1 &&
        !answers.lossless->tableau.empty()) {
      const auto& last = model.grids.back();
      for (std::size_t r = 0; r < last.cells.size(); ++r) {
        for (std::size_t c = 0; c < last.cells[r].size(); ++c) {
          EXPECT_EQ(last.cells[r][c], chaseCell(answers.lossless->tableau[r][c]));
        }
      }
      EXPECT_EQ(last.distinguished >= 0, answers.lossless->lossless);
      lossless += answers.lossless->lossless;
    }
    expectNoOverlap(layOut(model));
  }
  EXPECT_GT(lossless, 3);
}

TEST(Diagram, TreeLaidOutWithoutOverlaps) {
  std::mt19937 random(11);
  int trees = 0;
  for (int round = 0; round < 80; ++round) {
    const std::string text = randomSchema(random, 3 + round % 20);
    Request request;
    request.command = Command::kDiagram;
    request.tree = true;
    // The 3NF synthesis, then BCNF splits.
    const bool splits = round % 2 == 1;
    if (splits) request.form = design::NormalFormName::kBcnf;
    request.letters = notation::LetterMode::kWords;
    const Outcome outcome = run(text, std::nullopt, request);
    ASSERT_FALSE(outcome.error) << outcome.error->message;
    const auto tree = decompositionTree(outcome.answers.schema,
                                        *outcome.answers.steps->synthesis);
    if (!tree) continue;
    ++trees;
    const DiagramLayout layout = layOut(*tree);
    expectNoOverlap(layout);
    if (splits) {
      // A split has two edges, the first labelled with its dependency.
      EXPECT_EQ(tree->arrows.size() % 2, 0u);
      EXPECT_EQ(layout.labels.size(), tree->arrows.size() / 2);
    } else {
      // Each table of the synthesis says where it came from.
      EXPECT_EQ(layout.labels.size(), tree->arrows.size());
    }
  }
  EXPECT_GT(trees, 40);
}

}  // namespace
}  // namespace fdtools::report
