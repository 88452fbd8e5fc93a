// Pictures of a schema, as textbooks draw them: the dependency diagram (the
// attributes in a row, the key marked, a bracket under each left side with
// arrows up to its right side, partial and transitive dependencies drawn
// apart, MVDs with a double head), the decomposition tree of a BCNF or 4NF
// split (each node a table, each split labelled with its dependency) and
// the chase (the tableau after each step, the cells it changed marked, the
// row of distinguished symbols marked when one appears).
//
// One model, built once from the answers: what is drawn (the attributes,
// the arrows and their kinds; the tree's nodes and edges), then one
// deterministic layout of it in points (boxes, paths, labels) that the SVG
// and TikZ writers draw alike. Graphviz's DOT and Mermaid lay graphs out
// themselves, so they are written from the model.
#ifndef REPORT_DIAGRAM_H_
#define REPORT_DIAGRAM_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "design/Schema.h"
#include "design/Synthesis.h"
#include "report/Pipeline.h"

namespace fdtools::report {

// The widest relation a worked solution or the page draws: readable at 20
// attributes, still right at 40; past that a picture helps nobody.
constexpr int kMaxDiagramAttributes = 40;

// What a diagram shows.
struct DiagramModel {
  enum class Kind { kDependencies, kTree, kChase };
  struct Arrow {
    // Nodes (attributes, for a dependency diagram) the arrow leaves from
    // and points to.
    std::vector<int> from;
    std::vector<int> to;
    enum class Style { kPlain, kPartial, kTransitive, kMultivalued };
    Style style = Style::kPlain;
    // The dependency as text, for a tree's edge.
    std::string label;
  };
  Kind kind = Kind::kDependencies;
  // For the title and the text description screen readers give.
  std::string title;
  std::string description;
  // Attributes, or the tree's tables as "{A,B,C}".
  std::vector<std::string> nodes;
  // Dependency diagram: each attribute of the first candidate key.
  std::vector<bool> marked;
  // Tree: each node's parent, or -1 for the root; and whether an edge's
  // label stands above the node it leads to (each edge its own) rather
  // than under the node it leaves (one per split).
  std::vector<int> parent;
  bool labelsOnChildren = false;
  std::vector<Arrow> arrows;
  // Chase: each tableau, under its caption, with the attributes as its
  // header; the cells a step changed, and the row all distinguished (-1:
  // none).
  struct Grid {
    std::string caption;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::vector<bool>> changed;
    int distinguished = -1;
  };
  std::vector<Grid> grids;
};

// The dependency diagram of the relation (`table` -1) or of a table of
// `answers` (which must hold the normal forms): its attributes in the
// schema's order, the first key marked, an arrow per dependency merged by
// left side (for the relation, the dependencies as given unless `cover`;
// for a table, the minimal cover of what holds there); those that break
// 2NF or 3NF marked partial or transitive; the MVDs of the schema.
DiagramModel dependencyDiagram(const Answers& answers, int table,
                               bool cover = false);

// The split tree of a BCNF or 4NF decomposition; nullopt for the 3NF
// synthesis, which splits nothing.
std::optional<DiagramModel> decompositionTree(
    const design::Schema& schema, const design::SynthesisSteps& steps);

// The chase of `steps` (over `schema`'s attributes): the initial tableau,
// then the tableau after each move, at most kMaxChasePictures of them.
DiagramModel chaseDiagram(const design::Schema& schema,
                          const design::ChaseSteps& steps);
constexpr int kMaxChasePictures = 24;
// The most tables (tableau rows) a worked solution draws the chase of.
constexpr std::size_t kMaxDiagramRows = 12;

// A laid-out diagram, in points, y growing downwards.
struct DiagramLayout {
  struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    std::string text;
    // A key attribute, or a cell a chase step changed.
    bool marked = false;
    // A cell of the row all distinguished.
    bool strong = false;
    // A tableau's header cell.
    bool header = false;
  };
  struct Path {
    std::vector<std::pair<double, double>> points;
    // Arrow heads at the end: 0, 1, or 2 (a multivalued dependency).
    int heads = 0;
    DiagramModel::Arrow::Style style = DiagramModel::Arrow::Style::kPlain;
  };
  struct Label {
    double x = 0, y = 0, width = 0, height = 0;
    std::string text;
  };
  double width = 0, height = 0;
  std::vector<Box> boxes;
  std::vector<Path> paths;
  std::vector<Label> labels;
};

// The layout of `model`: the same model gives the same layout.
DiagramLayout layOut(const DiagramModel& model);

enum class DiagramFormat { kSvg, kDot, kTikz, kMermaid };

// `model` in `format`: SVG with its title and description and no font or
// script fetched; DOT for Graphviz; a tikzpicture (needs only \usepackage
// {tikz}); a Mermaid flowchart.
void writeDiagram(std::ostream& out, const DiagramModel& model,
                  DiagramFormat format);

// The diagram `request` (a diagram request) asks of `answers`, which the
// pipeline computed for it, in its format.
void writeRequestedDiagram(std::ostream& out, const Answers& answers,
                           const Request& request);

}  // namespace fdtools::report

#endif  // REPORT_DIAGRAM_H_
