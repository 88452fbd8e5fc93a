/*
 * Builds diagram models of a schema and writes them as SVG, TikZ, Graphviz DOT or Mermaid. There
 * are three kinds of model: the dependency diagram of the relation or of one of its tables, the
 * decomposition or 3NF synthesis tree, and the chase as a sequence of tableaux. Each builder fills
 * a DiagramModel with node texts plus arrows between node indices, parent links or grids. layOut
 * turns a model into a DiagramLayout of boxes, paths and labels in points, with y growing
 * downward; only the SVG and TikZ writers use it, while DOT and Mermaid leave placement to their
 * own tools. writeRequestedDiagram picks the model and the format from a Request, and writeDiagram
 * dispatches on the format.
 */
#include "report/Diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "design/ClosureIndex.h"
#include "report/DocumentWriter.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

using design::AttributeSet;
using design::Dependency;
using Style = DiagramModel::Arrow::Style;

// Sizes in points. Text is measured by an average width per character:
// enough room for the sans-serif faces browsers and TeX use.
constexpr double kCharWidth = 7.4;
// Added to a text's estimated width to give a box room on both sides; boxes also have a minimum
// width, 36 in dependency diagrams and trees and 30 for chase columns.
constexpr double kTextPad = 14;
constexpr double kBoxHeight = 26;
constexpr double kGap = 12;
constexpr double kMargin = 10;
// Dependency diagrams: the first lane under the boxes, and between lanes.
constexpr double kFirstLane = 20;
// Also sets label heights: a label is kLane − 2 = 14 points high, so labels in neighbouring lanes
// do not touch.
constexpr double kLane = 16;
// Trees: between a node and its children.
constexpr double kLevel = 64;

// Counts characters, not bytes, by skipping bytes of the form 10xxxxxx. For example, "Größe" is 7
// bytes but 5 characters, giving 5 × 7.4 = 37 points.
double textWidth(const std::string& text) {
  // UTF-8 continuation bytes take no room of their own.
  double characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return characters * kCharWidth;
}

// The plain style has no name; its empty string means "no label" to every caller below.
const char* styleName(Style style) {
  switch (style) {
    case Style::kPartial:
      return "partial";
    case Style::kTransitive:
      return "transitive";
    case Style::kMultivalued:
      return "multivalued";
    case Style::kPlain:
      break;
  }
  return "";
}

// Lists names with no spaces in the set's id order, e.g. {A,B,C}. An empty set gives "{}". The
// size check adds a comma before every name except the first.
std::string plainSet(const design::Schema& schema, const AttributeSet& set) {
  std::string text = "{";
  for (const int id : set.ids()) {
    if (text.size() > 1) text += ",";
    text += schema.name(id);
  }
  return text + "}";
}

// Lays out one row of attribute boxes, each at least 36 wide: "A" gets 36 and "Customer" gets 8 ×
// 7.4 + 14 = 73.2. Under the row, each arrow gets a horizontal lane of its own, joined by vertical
// segments to the boxes of its two sides. Style names go in a column to the right of the row.
// Arrow ends are node indices and must lie within model.nodes.
DiagramLayout dependencyLayout(const DiagramModel& model) {
  DiagramLayout layout;
  double x = kMargin;
  std::vector<double> centre;
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const double width = std::max(36.0, textWidth(model.nodes[n]) + kTextPad);
    layout.boxes.push_back({x, kMargin, width, kBoxHeight, model.nodes[n],
                            n < model.marked.size() && model.marked[n]});
    centre.push_back(x + width / 2);
    x += width + kGap;
  }
  // The right edge of the last box, since the loop leaves one gap too many.
  const double row = x - kGap;
  const double bottom = kMargin + kBoxHeight;
  double labelRight = row;
  for (std::size_t a = 0; a < model.arrows.size(); ++a) {
    const DiagramModel::Arrow& arrow = model.arrows[a];
    // Arrow a runs at depth bottom + 20 + 16a, so arrow 2 under boxes that end at 36 lies at 88.
    // Its verticals shift by (a mod 5 − 2) × 3 points, so arrows 0 to 4 sit at −6, −3, 0, 3 and 6.
    // Five consecutive arrows at one attribute therefore keep their verticals apart.
    const double lane = bottom + kFirstLane + kLane * static_cast<double>(a);
    // Arrows that leave or reach one attribute stand apart a little.
    const double shift = (static_cast<double>(a % 5) - 2) * 3;
    // The lane's horizontal segment must reach every end on both sides, so it spans the leftmost
    // to the rightmost shifted centre.
    double left = 1e18;
    double right = -1e18;
    for (const auto* ends : {&arrow.from, &arrow.to}) {
      for (const int n : *ends) {
        left = std::min(left, centre[static_cast<std::size_t>(n)] + shift);
        right = std::max(right, centre[static_cast<std::size_t>(n)] + shift);
      }
    }
    // The left side's verticals run from the box bottoms down to the lane with no arrow head.
    for (const int n : arrow.from) {
      const double at = centre[static_cast<std::size_t>(n)] + shift;
      layout.paths.push_back({{{at, bottom}, {at, lane}}, 0, arrow.style});
    }
    layout.paths.push_back({{{left, lane}, {right, lane}}, 0, arrow.style});
    // The right side's verticals rise from the lane into the boxes and end in a head, or in two
    // heads for a multivalued dependency.
    for (const int n : arrow.to) {
      const double at = centre[static_cast<std::size_t>(n)] + shift;
      layout.paths.push_back({{{at, lane}, {at, bottom}},
                              arrow.style == Style::kMultivalued ? 2 : 1,
                              arrow.style});
    }
    // The style name sits level with its lane, one gap right of the box row, and the widest such
    // label decides the diagram's width.
    if (arrow.style != Style::kPlain) {
      const std::string text = styleName(arrow.style);
      const double width = textWidth(text);
      layout.labels.push_back({row + kGap, lane - kLane / 2 + 1, width,
                               kLane - 2, text});
      labelRight = std::max(labelRight, row + kGap + width);
    }
  }
  layout.width = labelRight + kMargin;
  // The height leaves room for every lane, even for arrows whose label or segments end higher.
  layout.height = bottom + kFirstLane +
                  kLane * static_cast<double>(model.arrows.size()) + kMargin;
  return layout;
}

// The tableaux one under another, each under its caption, columns as wide
// as their widest symbol.
DiagramLayout chaseLayout(const DiagramModel& model) {
  DiagramLayout layout;
  const std::size_t columns = model.nodes.size();
  // Slot 0 is the column of row labels; slot c + 1 holds attribute c. Each column's width is its
  // widest text across every grid, so columns line up from one tableau to the next.
  std::vector<double> width(columns + 1, 0);
  // The row label column is sized for "row 00": 6 × 7.4 + 14 = 58.4 points.
  width[0] = textWidth("row 00") + kTextPad;
  for (std::size_t c = 0; c < columns; ++c) {
    width[c + 1] = std::max(30.0, textWidth(model.nodes[c]) + kTextPad);
    for (const DiagramModel::Grid& grid : model.grids) {
      for (const auto& row : grid.cells) {
        // Each row of every grid must have at least one cell per attribute, because row[c] is read
        // for each column.
        width[c + 1] = std::max(width[c + 1], textWidth(row[c]) + kTextPad);
      }
    }
  }
  double right = kMargin;
  for (const double w : width) right += w;
  double y = kMargin;
  // The tables end at right, with no margin added yet. A caption longer than the tables widens the
  // picture instead.
  double widest = right;
  for (const DiagramModel::Grid& grid : model.grids) {
    const double captionWidth = textWidth(grid.caption);
    layout.labels.push_back({kMargin, y, captionWidth, kLane - 2, grid.caption});
    widest = std::max(widest, kMargin + captionWidth);
    // The caption takes one lane plus 2 points before the header row.
    y += kLane + 2;
    const double cell = kBoxHeight - 4;
    // The header: the attributes.
    double x = kMargin + width[0];
    // The header starts after the row label column, which leaves its corner blank. These boxes set
    // only the header flag, which the writers shade and embolden.
    for (std::size_t c = 0; c < columns; ++c) {
      layout.boxes.push_back({x, y, width[c + 1], cell, model.nodes[c], false,
                              false, true});
      x += width[c + 1];
    }
    y += cell;
    for (std::size_t r = 0; r < grid.cells.size(); ++r) {
      // Only the grid's first all distinguished row, as recorded in grid.distinguished, is drawn
      // strong, in both its label and its cells.
      const bool all = static_cast<int>(r) == grid.distinguished;
      layout.boxes.push_back({kMargin, y, width[0], cell,
                              "row " + std::to_string(r), false, all, false});
      x = kMargin + width[0];
      for (std::size_t c = 0; c < columns; ++c) {
        // A cell is marked when the step that produced this tableau changed it. The writers fill
        // marked chase cells yellow ahead of any other fill.
        layout.boxes.push_back({x, y, width[c + 1], cell, grid.cells[r][c],
                                grid.changed[r][c], all, false});
        x += width[c + 1];
      }
      y += cell;
    }
    y += kGap;
  }
  layout.width = widest + kMargin;
  // Drops the trailing gap added after the last grid and adds the bottom margin.
  layout.height = y + kMargin - kGap;
  return layout;
}

// Draws a tree top-down with levels 64 points apart. Each node's box is centred over the room its
// subtree needs, so sibling subtrees and their labels stay apart. parent gives each node's parent
// index, or a negative value for the root. Arrows link a parent (from.front()) to a child
// (to.front()).
DiagramLayout treeLayout(const DiagramModel& model) {
  DiagramLayout layout;
  const std::size_t count = model.nodes.size();
  std::vector<std::vector<int>> children(count);
  int root = -1;
  // The root is the node with a negative parent; if several have one, the last is used.
  for (std::size_t n = 0; n < count; ++n) {
    if (model.parent[n] < 0) {
      root = static_cast<int>(n);
    } else {
      children[static_cast<std::size_t>(model.parent[n])].push_back(
          static_cast<int>(n));
    }
  }
  // The label of the split below each node, or of the edge above it.
  std::vector<std::string> splitLabel(count);
  std::vector<std::string> edgeLabel(count);
  // An arrow's label goes either on the edge above its child (labelsOnChildren) or under its
  // parent's box. With the second placement, two labelled arrows from one node would share one
  // slot, and the later one wins.
  for (const DiagramModel::Arrow& arrow : model.arrows) {
    if (arrow.label.empty()) continue;
    if (model.labelsOnChildren) {
      edgeLabel[static_cast<std::size_t>(arrow.to.front())] = arrow.label;
    } else {
      splitLabel[static_cast<std::size_t>(arrow.from.front())] = arrow.label;
    }
  }
  const auto boxWidth = [&](int n) {
    return std::max(36.0, textWidth(model.nodes[static_cast<std::size_t>(n)]) +
                              kTextPad);
  };
  // Each subtree gets the room of its widest level: its box, its split's
  // label, or its children side by side. Labels of different nodes then
  // never meet.
  std::vector<double> room(count, 0);
  // Fills room bottom-up. Children 30 and 40 wide need 30 + 12 + 40 = 82. A parent box of 60 whose
  // split label is 90 then gets max(60, 102, 82) = 102.
  std::function<double(int)> measure = [&](int n) {
    double sum = 0;
    for (const int c : children[static_cast<std::size_t>(n)]) {
      sum += measure(c) + kGap;
    }
    if (sum > 0) sum -= kGap;
    const double label =
        std::max(textWidth(splitLabel[static_cast<std::size_t>(n)]),
                 textWidth(edgeLabel[static_cast<std::size_t>(n)]));
    return room[static_cast<std::size_t>(n)] =
               std::max({boxWidth(n), label + kGap, sum});
  };
  std::vector<int> depth(count, 0);
  int deepest = 0;
  std::vector<double> centre(count, 0);
  // Must run after measure, because it reads room. Children are packed left to right with kGap
  // between them, and the group is centred in the parent's room. In a room of 100 with children
  // needing 82, the first child starts 9 points in. Each node's centre is the middle of its own
  // room.
  std::function<void(int, double, int)> place = [&](int n, double left,
                                                    int level) {
    const auto at = static_cast<std::size_t>(n);
    depth[at] = level;
    deepest = std::max(deepest, level);
    double sum = 0;
    for (const int c : children[at]) sum += room[static_cast<std::size_t>(c)] + kGap;
    if (sum > 0) sum -= kGap;
    double x = left + (room[at] - sum) / 2;
    for (const int c : children[at]) {
      place(c, x, level + 1);
      x += room[static_cast<std::size_t>(c)] + kGap;
    }
    centre[at] = left + room[at] / 2;
  };
  // Without a root, the layout stays empty, with width and height 0.
  if (root < 0) return layout;
  measure(root);
  place(root, kMargin, 0);
  const auto top = [&](int n) {
    return kMargin + kLevel * depth[static_cast<std::size_t>(n)];
  };
  // Boxes are centred on their room, and each box's top comes from its depth alone, so all nodes
  // of one level share a row.
  for (std::size_t n = 0; n < count; ++n) {
    const double width = boxWidth(static_cast<int>(n));
    layout.boxes.push_back({centre[n] - width / 2, top(static_cast<int>(n)),
                            width, kBoxHeight, model.nodes[n], false});
  }
  // Each edge runs from the bottom centre of the parent's box to the top centre of the child's
  // box, with one head.
  for (const DiagramModel::Arrow& arrow : model.arrows) {
    const int from = arrow.from.front();
    const int to = arrow.to.front();
    layout.paths.push_back(
        {{{centre[static_cast<std::size_t>(from)], top(from) + kBoxHeight},
          {centre[static_cast<std::size_t>(to)], top(to)}},
         1,
         arrow.style});
  }
  for (std::size_t n = 0; n < count; ++n) {
    if (!splitLabel[n].empty()) {
      // The split label sits 6 points under its node's box, centred on it.
      const double width = textWidth(splitLabel[n]);
      layout.labels.push_back({centre[n] - width / 2,
                               top(static_cast<int>(n)) + kBoxHeight + 6,
                               width, kLane - 2, splitLabel[n]});
    }
    if (!edgeLabel[n].empty()) {
      // There are 64 − 26 = 38 points between levels, so the label's middle lies 19 points above
      // the child's top. The label's top is 19 + 7 = 26 points above it.
      const double width = textWidth(edgeLabel[n]);
      // Halfway down the edge, clear of its arrow head.
      layout.labels.push_back(
          {centre[n] - width / 2,
           top(static_cast<int>(n)) - (kLevel - kBoxHeight) / 2 - (kLane - 2) / 2,
           width, kLane - 2, edgeLabel[n]});
    }
  }
  // The root's room covers every subtree, so it gives the drawing's width. The height reaches the
  // bottom of the deepest row of boxes.
  layout.width = room[static_cast<std::size_t>(root)] + 2 * kMargin;
  layout.height = kMargin * 2 + kLevel * deepest + kBoxHeight;
  return layout;
}

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  std::string text = buffer;
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) {
    text.resize(text.size() - 2);
  }
  return text;
}

// Plain arrows use the same dark grey that writeSvg sets as the group's default stroke.
const char* colourOf(Style style) {
  switch (style) {
    case Style::kPartial:
      return "#b3261e";
    case Style::kTransitive:
      return "#8a5a00";
    case Style::kMultivalued:
      return "#1f4e9c";
    case Style::kPlain:
      break;
  }
  return "#222222";
}

// An arrow head at the end of the segment (x1,y1)-(x2,y2), `back` points
// before it, as a polygon's points.
std::string headPoints(double x1, double y1, double x2, double y2,
                       double back) {
  // Uses the unit vector along the segment; a zero-length segment gets a downward one. The tip
  // sits `back` before the end, the base 8 behind the tip, and the two corners 4 to each side. For
  // (50,80)→(50,36) with back 0, the tip is (50,36) and the corners are (54,44) and (46,44).
  const double length = std::hypot(x2 - x1, y2 - y1);
  const double ux = length > 0 ? (x2 - x1) / length : 0;
  const double uy = length > 0 ? (y2 - y1) / length : 1;
  const double tipX = x2 - ux * back;
  const double tipY = y2 - uy * back;
  const double baseX = tipX - ux * 8;
  const double baseY = tipY - uy * 8;
  return number(tipX) + "," + number(tipY) + " " + number(baseX - uy * 4) +
         "," + number(baseY + ux * 4) + " " + number(baseX + uy * 4) + "," +
         number(baseY - ux * 4);
}

// Writes one SVG of the laid-out model. Boxes come first, then paths, then labels, so each label's
// white backing covers the lines beneath it.
void writeSvg(std::ostream& out, const DiagramModel& model) {
  const DiagramLayout layout = layOut(model);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
      << number(layout.width) << "\" height=\"" << number(layout.height)
      << "\" viewBox=\"0 0 " << number(layout.width) << " "
      << number(layout.height) << "\" role=\"img\">\n"
      << "<title>" << xmlEscaped(model.title) << "</title>\n"
      << "<desc>" << xmlEscaped(model.description) << "</desc>\n"
      << "<g font-family=\"sans-serif\" font-size=\"13\" fill=\"none\" "
         "stroke=\"#222222\">\n";
  const bool chase = model.kind == DiagramModel::Kind::kChase;
  for (const DiagramLayout::Box& box : layout.boxes) {
    // A key attribute drawn heavy; a changed cell, the row all
    // distinguished and a header filled.
    const bool key = box.marked && !chase;
    // The checks run in order, so a changed chase cell is yellow even in the distinguished row.
    // Otherwise strong is green, header is grey, and everything else is white.
    const char* fill = box.marked && chase ? "#fff1b8"
                       : box.strong          ? "#b9e2c3"
                       : box.header ? "#eef1f5"
                                    : "#ffffff";
    // The text is centred horizontally. Its baseline sits 4.5 points below the box's middle, which
    // roughly centres 13-point text vertically.
    out << "<rect x=\"" << number(box.x) << "\" y=\"" << number(box.y)
        << "\" width=\"" << number(box.width) << "\" height=\""
        << number(box.height) << "\" fill=\"" << fill << "\""
        << (key ? " stroke-width=\"2\"" : "")
        << (box.marked && chase ? " class=\"changed\"" : "") << "/>\n"
        << "<text x=\"" << number(box.x + box.width / 2) << "\" y=\""
        << number(box.y + box.height / 2 + 4.5)
        << "\" text-anchor=\"middle\" stroke=\"none\" fill=\"#111111\""
        << (key ? " font-weight=\"bold\" text-decoration=\"underline\""
            : box.strong || box.header ? " font-weight=\"bold\""
                                       : "")
        << ">" << xmlEscaped(box.text) << "</text>\n";
  }
  for (const DiagramLayout::Path& path : layout.paths) {
    const char* colour = colourOf(path.style);
    out << "<polyline points=\"";
    for (std::size_t p = 0; p < path.points.size(); ++p) {
      out << (p > 0 ? " " : "") << number(path.points[p].first) << ","
          << number(path.points[p].second);
    }
    out << "\" stroke=\"" << colour << "\""
        << (path.style == Style::kPartial      ? " stroke-dasharray=\"6 3\""
            : path.style == Style::kTransitive ? " stroke-dasharray=\"2 3\""
                                               : "")
        << "/>\n";
    // Heads follow the direction of the path's last segment, so every path needs at least two
    // points.
    const auto& [x1, y1] = path.points[path.points.size() - 2];
    const auto& [x2, y2] = path.points.back();
    // Each further head sits 8 points, one head length, further back, so two heads form the double
    // head of a multivalued arrow.
    for (int h = 0; h < path.heads; ++h) {
      out << "<polygon class=\"head\" points=\""
          << headPoints(x1, y1, x2, y2, 8.0 * h) << "\" fill=\"" << colour
          << "\" stroke=\"none\"/>\n";
    }
  }
  // The backing is 2 points wider than the text on each side.
  for (const DiagramLayout::Label& label : layout.labels) {
    // On white, so that the lines it crosses do not cross the text.
    out << "<rect x=\"" << number(label.x - 2) << "\" y=\"" << number(label.y)
        << "\" width=\"" << number(label.width + 4) << "\" height=\""
        << number(label.height) << "\" fill=\"#ffffff\" stroke=\"none\"/>\n";
    // The baseline sits 3 points above the label's bottom edge.
    out << "<text x=\"" << number(label.x) << "\" y=\""
        << number(label.y + label.height - 3)
        << "\" stroke=\"none\" fill=\"#333333\" font-size=\"12\">"
        << xmlEscaped(label.text) << "</text>\n";
  }
  out << "</g>\n</svg>\n";
}

// Writes the same layout as TikZ commands. y=-1pt flips TikZ's upward y axis, so the layout's
// downward coordinates can be used unchanged.
void writeTikz(std::ostream& out, const DiagramModel& model) {
  const DiagramLayout layout = layOut(model);
  // A text column is about 345 pt: wider diagrams are scaled to fit it,
  // their text with them (transform shape), so that the picture is the
  // layout made smaller and nothing sticks out.
  const double scale =
      std::floor(std::min(1.0, 340.0 / std::max(1.0, layout.width)) * 100) /
      100;
  // The scale is rounded down to two places. A 500-point layout gives 340/500 = 0.68, a 680-point
  // one 0.50, and anything up to 340 stays at 1.00; max(1, width) avoids dividing by zero.
  char unit[32];
  std::snprintf(unit, sizeof unit, "%.2f", scale);
  out << "% " << model.title << "\n"
      << "\\begin{tikzpicture}[x=1pt,y=-1pt,scale=" << unit
      << ",every node/.style={transform shape},font=\\small]\n";
  const bool chase = model.kind == DiagramModel::Kind::kChase;
  for (const DiagramLayout::Box& box : layout.boxes) {
    const bool key = box.marked && !chase;
    // No fill (nullptr) draws the box as an outline only.
    const char* fill = box.marked && chase ? "yellow!30"
                       : box.strong          ? "green!25"
                       : box.header ? "gray!15"
                                    : nullptr;
    out << "\\draw";
    if (key) out << "[very thick]";
    if (fill != nullptr) out << "[fill=" << fill << "]";
    out << " (" << number(box.x) << "," << number(box.y) << ") rectangle ("
        << number(box.x + box.width) << "," << number(box.y + box.height)
        << ");\n\\node at (" << number(box.x + box.width / 2) << ","
        << number(box.y + box.height / 2) << ") {"
        << (key ? "\\underline{" + latexEscaped(box.text) + "}"
                : latexEscaped(box.text))
        << "};\n";
  }
  for (const DiagramLayout::Path& path : layout.paths) {
    // The arrow tip follows the number of heads: ->> for two, -> for one, and a plain line for
    // none.
    out << "\\draw["
        << (path.heads == 2 ? "->>" : path.heads == 1 ? "->" : "-")
        << (path.style == Style::kPartial      ? ",dashed"
            : path.style == Style::kTransitive ? ",dotted"
                                               : "")
        << "] ";
    for (std::size_t p = 0; p < path.points.size(); ++p) {
      out << (p > 0 ? " -- " : "") << "(" << number(path.points[p].first)
          << "," << number(path.points[p].second) << ")";
    }
    out << ";\n";
  }
  for (const DiagramLayout::Label& label : layout.labels) {
    // The label's west anchor sits at its vertical middle, and a white fill covers the lines
    // beneath it.
    out << "\\node[anchor=west,inner sep=1pt,fill=white] at (" << number(label.x) << ","
        << number(label.y + label.height / 2) << ") {"
        << latexEscaped(label.text) << "};\n";
  }
  out << "\\end{tikzpicture}\n";
}

// A quoted DOT string.
std::string dotString(const std::string& text) {
  // Backslashes and double quotes are escaped, and newlines become spaces, so the string stays one
  // DOT token.
  std::string result = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') result += '\\';
    result += c == '\n' ? ' ' : c;
  }
  return result + "\"";
}

// The chase for Graphviz: each tableau a node with an HTML table, one
// after another.
void writeChaseDot(std::ostream& out, const DiagramModel& model) {
  // Each tableau becomes a plaintext node t0, t1 and so on, whose label is an HTML-like table. The
  // tableaux are chained by edges in step order.
  out << "digraph " << dotString(model.title) << " {\n"
      << "  graph [label=" << dotString(model.title)
      << ", labelloc=t, fontname=\"sans-serif\"];\n"
      << "  node [shape=plaintext, fontname=\"sans-serif\"];\n";
  for (std::size_t g = 0; g < model.grids.size(); ++g) {
    const DiagramModel::Grid& grid = model.grids[g];
    // The caption spans the row label column plus one column per attribute, which is nodes.size()
    // + 1 cells.
    out << "  t" << g << " [label=<<TABLE BORDER=\"0\" CELLBORDER=\"1\" "
           "CELLSPACING=\"0\"><TR><TD COLSPAN=\""
        << model.nodes.size() + 1 << "\" BORDER=\"0\">"
        << xmlEscaped(grid.caption) << "</TD></TR><TR><TD></TD>";
    for (const std::string& name : model.nodes) {
      out << "<TD BGCOLOR=\"#eef1f5\"><B>" << xmlEscaped(name) << "</B></TD>";
    }
    out << "</TR>";
    for (std::size_t r = 0; r < grid.cells.size(); ++r) {
      const bool all = static_cast<int>(r) == grid.distinguished;
      out << "<TR><TD>row " << r << "</TD>";
      for (std::size_t c = 0; c < grid.cells[r].size(); ++c) {
        // As in the SVG, a changed cell is yellow even in the distinguished row.
        const char* colour = grid.changed[r][c] ? "#fff1b8"
                             : all                ? "#b9e2c3"
                                                  : nullptr;
        out << "<TD" << (colour ? std::string(" BGCOLOR=\"") + colour + "\"" : "")
            << ">" << xmlEscaped(grid.cells[r][c]) << "</TD>";
      }
      out << "</TR>";
    }
    out << "</TABLE>>];\n";
    if (g > 0) out << "  t" << g - 1 << " -> t" << g << ";\n";
  }
  out << "}\n";
}

// Trees are drawn top-down. Dependency diagrams use rankdir=BT with all attributes on one rank, so
// Graphviz draws the arrows below the attribute row and rising into it.
void writeDot(std::ostream& out, const DiagramModel& model) {
  if (model.kind == DiagramModel::Kind::kChase) return writeChaseDot(out, model);
  const bool tree = model.kind == DiagramModel::Kind::kTree;
  out << "digraph " << dotString(model.title) << " {\n"
      << "  graph [label=" << dotString(model.title)
      << ", labelloc=t, fontname=\"sans-serif\""
      << (tree ? "" : ", rankdir=BT") << "];\n"
      << "  node [shape=box, fontname=\"sans-serif\"];\n"
      << "  edge [fontname=\"sans-serif\", fontsize=10];\n";
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    out << "  n" << n << " [label=";
    // Marked nodes, the key attributes, get an HTML-like label so they can be underlined and bold;
    // others get a quoted string.
    if (n < model.marked.size() && model.marked[n]) {
      out << "<<U><B>" << xmlEscaped(model.nodes[n]) << "</B></U>>";
    } else {
      out << dotString(model.nodes[n]);
    }
    out << "];\n";
  }
  if (!tree && !model.nodes.empty()) {
    // The attributes in one row, in the schema's order.
    out << "  { rank=same;";
    for (std::size_t n = 0; n < model.nodes.size(); ++n) out << " n" << n;
    out << " }\n";
  }
  for (std::size_t a = 0; a < model.arrows.size(); ++a) {
    const DiagramModel::Arrow& arrow = model.arrows[a];
    // Each attribute is added with a leading ", ", and substr(2) strips the first one when the
    // list is written.
    std::string attributes;
    if (arrow.style == Style::kPartial) attributes += ", style=dashed";
    if (arrow.style == Style::kTransitive) attributes += ", style=dotted";
    if (arrow.style == Style::kMultivalued) attributes += ", arrowhead=normalnormal";
    if (arrow.style != Style::kPlain) {
      attributes += ", label=" + dotString(styleName(arrow.style));
    }
    if (!arrow.label.empty()) attributes += ", label=" + dotString(arrow.label);
    // A left side of exactly one attribute starts its edges at that attribute's node; any other
    // size goes through a point node named after the arrow's index.
    std::string source =
        arrow.from.size() == 1 ? "n" + std::to_string(arrow.from.front()) : "";
    if (arrow.from.size() != 1) {
      // A left side of several attributes meets in a point first; an empty
      // one (what holds in every row) starts from a point of its own.
      source = "d" + std::to_string(a);
      out << "  " << source << " [shape=point];\n";
      for (const int n : arrow.from) {
        out << "  n" << n << " -> " << source << " [arrowhead=none];\n";
      }
    }
    // The style and label go only on the edges to the right side, not on the edges joining a left
    // side to its point.
    for (const int n : arrow.to) {
      out << "  " << source << " -> n" << n;
      if (!attributes.empty()) out << " [" << attributes.substr(2) << "]";
      out << ";\n";
    }
  }
  out << "}\n";
}

// A Mermaid label: in quotes, with its quotes as entities.
std::string mermaidString(const std::string& text) {
  std::string result = "\"";
  for (const char c : text) {
    if (c == '"') {
      result += "#quot;";
    } else {
      result += c == '\n' ? ' ' : c;
    }
  }
  return result + "\"";
}

// The chase in Mermaid, which draws no tables: each tableau a node of
// lines, a changed symbol starred, the row all distinguished marked.
void writeChaseMermaid(std::ostream& out, const DiagramModel& model) {
  // Mermaid has no table nodes, so each tableau is a single node with one <br>-separated line per
  // row. The nodes are chained in step order.
  out << "---\ntitle: " << mermaidString(model.title) << "\n---\n"
      << "flowchart TD\n";
  for (std::size_t g = 0; g < model.grids.size(); ++g) {
    const DiagramModel::Grid& grid = model.grids[g];
    std::string text = grid.caption + "<br>";
    for (const std::string& name : model.nodes) text += " " + name;
    for (std::size_t r = 0; r < grid.cells.size(); ++r) {
      text += "<br>row " + std::to_string(r) + ":";
      for (std::size_t c = 0; c < grid.cells[r].size(); ++c) {
        text += " " + grid.cells[r][c] + (grid.changed[r][c] ? "*" : "");
      }
      if (static_cast<int>(r) == grid.distinguished) text += " (all a)";
    }
    out << "  t" << g << "[" << mermaidString(text) << "]\n";
    if (g > 0) out << "  t" << g - 1 << " --> t" << g << "\n";
  }
}

// Node ids n0, n1 and so on follow node order. Like the DOT output, dependency diagrams flow
// bottom to top and trees top to bottom.
void writeMermaid(std::ostream& out, const DiagramModel& model) {
  if (model.kind == DiagramModel::Kind::kChase) {
    return writeChaseMermaid(out, model);
  }
  const bool tree = model.kind == DiagramModel::Kind::kTree;
  out << "---\ntitle: " << mermaidString(model.title) << "\n---\n"
      << "flowchart " << (tree ? "TD" : "BT") << "\n";
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    out << "  n" << n << "[" << mermaidString(model.nodes[n]) << "]\n";
  }
  for (std::size_t a = 0; a < model.arrows.size(); ++a) {
    const DiagramModel::Arrow& arrow = model.arrows[a];
    std::string source =
        arrow.from.size() == 1 ? "n" + std::to_string(arrow.from.front()) : "";
    if (arrow.from.size() != 1) {
      source = "d" + std::to_string(a);
      // A left side of several attributes, or of none, meets in a small circle node with a blank
      // label. Each left attribute joins it with an undirected link.
      out << "  " << source << "((\" \"))\n";
      for (const int n : arrow.from) out << "  n" << n << " --- " << source << "\n";
    }
    // An arrow's own label takes precedence; otherwise its style name is used, which is empty for
    // plain arrows, so they get no text.
    const std::string text =
        !arrow.label.empty() ? arrow.label : styleName(arrow.style);
    // A multivalued dependency gets a thick link, partial and transitive ones a dotted link, and
    // the rest a solid link.
    const char* link = arrow.style == Style::kMultivalued  ? "==>"
                       : arrow.style == Style::kPartial ||
                               arrow.style == Style::kTransitive
                           ? "-.->"
                           : "-->";
    for (const int n : arrow.to) {
      out << "  " << source << " " << link;
      if (!text.empty()) out << "|" << mermaidString(text) << "|";
      out << " n" << n << "\n";
    }
  }
  // Key attributes are collected into one class with a heavy border and bold text; no classDef is
  // written when none are marked.
  std::vector<std::size_t> marked;
  for (std::size_t n = 0; n < model.marked.size(); ++n) {
    if (model.marked[n]) marked.push_back(n);
  }
  if (!marked.empty()) {
    out << "  classDef key stroke-width:3px,font-weight:bold\n  class ";
    for (std::size_t i = 0; i < marked.size(); ++i) {
      out << (i > 0 ? "," : "") << "n" << marked[i];
    }
    out << " key\n";
  }
}

}  // namespace

// table < 0 draws the whole relation; otherwise it draws that table of the normal form result.
// answers.normalForms must be present, because it is dereferenced. cover asks for the cover of the
// relation rather than its given dependencies.
DiagramModel dependencyDiagram(const Answers& answers, int table,
                               bool cover) {
  const design::Schema& schema = answers.schema;
  const design::NormalFormResult& result =
      table < 0 ? answers.normalForms->schema
                : answers.normalForms->tables[static_cast<std::size_t>(table)];
  const PlainSpelling spell(schema);
  DiagramModel model;
  model.kind = DiagramModel::Kind::kDependencies;
  // The relation is called R. A table without a known name is called "table N", after its index.
  const std::string name =
      table < 0 ? std::string("R")
      : static_cast<std::size_t>(table) < answers.tableNames.size()
          ? answers.tableNames[static_cast<std::size_t>(table)]
          : "table " + std::to_string(table);
  model.title = "Dependency diagram of " + name;
  // Maps attribute ids to node indices, with −1 for attributes outside the drawn relation. Nodes
  // follow the attribute set's id order.
  std::vector<int> position(static_cast<std::size_t>(schema.attributeCount()), -1);
  for (const int id : result.attributes.ids()) {
    position[static_cast<std::size_t>(id)] = static_cast<int>(model.nodes.size());
    model.nodes.push_back(schema.name(id));
  }
  model.marked.assign(model.nodes.size(), false);
  std::string description = model.title + ": attributes " +
                            listedInWords(model.nodes);
  // Only the first key is marked, even when there are several keys.
  if (!result.keys.keys.empty()) {
    for (const int id : result.keys.keys.front().ids()) {
      model.marked[static_cast<std::size_t>(position[static_cast<std::size_t>(id)])] = true;
    }
    description += "; key " + spell.set(result.keys.keys.front());
  }
  const auto positions = [&](const AttributeSet& set) {
    std::vector<int> at;
    for (const int id : set.ids()) at.push_back(position[static_cast<std::size_t>(id)]);
    return at;
  };
  // How X -> A is drawn, by the definitions within the relation: partial
  // when A is not prime and X is a proper part of a key (it breaks 2NF),
  // transitive when A is not prime and X is no superkey otherwise (it
  // breaks 3NF); plain else. The violations listed are only enough to show
  // each form broken, so they are not what decides.
  design::ClosureIndex index(schema.attributeCount(), result.cover);
  // With key {A,B} and C not prime, B → C is partial, because {B} is a proper subset of the key. C
  // → D, whose closure does not cover the relation and which lies in no key, is transitive. Any
  // dependency into a prime attribute, or from a superkey, stays plain.
  const auto styleOf = [&](const AttributeSet& left, int attribute) {
    if (result.keys.prime.contains(attribute) ||
        result.attributes.isSubsetOf(index.closure(left))) {
      return Style::kPlain;
    }
    for (const AttributeSet& key : result.keys.keys) {
      if (left.isSubsetOf(key) && !(left == key)) return Style::kPartial;
    }
    return Style::kTransitive;
  };
  // The dependencies, right sides merged by left side and style, in
  // their order; as given, when those of the relation are asked.
  const bool given = table < 0 && !cover;
  // Each entry is a left side, the right attributes merged under it, and the style they all share.
  std::vector<std::pair<Dependency, Style>> merged;
  for (const Dependency& listed : given ? schema.dependencies() : result.cover) {
    // Right attributes that also appear on the left are dropped, so trivial parts draw no arrow.
    // Each remaining attribute is styled on its own.
    for (const int attribute : (listed.right - listed.left).ids()) {
      const Style style = styleOf(listed.left, attribute);
      // Merging looks for an entry with the same left side and the same style. For A → BC, where B
      // is plain and C is partial, this gives two arrows from A. A later A → D that is plain joins
      // the first arrow.
      const auto same =
          std::find_if(merged.begin(), merged.end(), [&](const auto& m) {
            return m.first.left == listed.left && m.second == style;
          });
      if (same == merged.end()) {
        AttributeSet right(schema.attributeCount());
        right.insert(attribute);
        merged.emplace_back(Dependency{listed.left, right}, style);
      } else {
        same->first.right.insert(attribute);
      }
    }
  }
  std::vector<std::string> described;
  for (const auto& [d, style] : merged) {
    if (d.right.empty()) continue;
    model.arrows.push_back({positions(d.left), positions(d.right), style, ""});
    described.push_back(spell.dependency(d) +
                        (style == Style::kPlain
                             ? ""
                             : std::string(" (") + styleName(style) + ")"));
  }
  // A multivalued dependency is drawn only when every attribute on both of its sides lies in the
  // drawn relation; otherwise its positions would be −1.
  for (const Dependency& d : schema.multivalued()) {
    if (d.right.empty() || !(d.left | d.right).isSubsetOf(result.attributes)) {
      continue;
    }
    model.arrows.push_back({positions(d.left), positions(d.right),
                            Style::kMultivalued, ""});
    described.push_back(spell.dependency(d, true));
  }
  if (!described.empty()) description += "; " + listedInWords(described);
  model.description = description;
  return model;
}

namespace {

// The 3NF synthesis as a tree: the relation, and under it a table for each
// left side of the cover (labelled with it), those dropped as inside
// another marked so, and the key table when one is added.
DiagramModel synthesisTree(const design::Schema& schema,
                           const design::SynthesisSteps& steps) {
  // Every child hangs directly from the root, node 0, so the tree has one level. labelsOnChildren
  // puts each dependency on the edge above its table.
  const PlainSpelling spell(schema);
  DiagramModel model;
  model.kind = DiagramModel::Kind::kTree;
  model.title = "3NF synthesis";
  model.labelsOnChildren = true;
  model.nodes.push_back(plainSet(schema, schema.allAttributes()));
  model.parent.push_back(-1);
  std::vector<std::string> described;
  const auto child = [&](const std::string& text, const std::string& label,
                         Style style) {
    model.nodes.push_back(text);
    model.parent.push_back(0);
    // Each table's edge labelled with where it came from: a node of its
    // own carries the label, so that labels never share a place.
    model.arrows.push_back({{0}, {static_cast<int>(model.nodes.size()) - 1},
                            style, label});
  };
  for (const Dependency& made : steps.made) {
    const AttributeSet table = made.left | made.right;
    // A made table appears in removed when it lies inside another table. Its text names that
    // table, and its edge is drawn dotted.
    const auto dropped = std::find_if(
        steps.removed.begin(), steps.removed.end(),
        [&](const auto& removed) { return removed.first == table; });
    const std::string text =
        plainSet(schema, table) +
        (dropped != steps.removed.end()
             ? " (inside " + plainSet(schema, dropped->second) + ")"
             : "");
    child(text, spell.dependency(made),
          dropped != steps.removed.end() ? Style::kTransitive : Style::kPlain);
    described.push_back(text + " from " + spell.dependency(made));
  }
  // When a key table was added, it becomes the last child, labelled "a key".
  if (steps.keyAdded) {
    child(plainSet(schema, *steps.keyAdded), "a key", Style::kPlain);
    described.push_back(plainSet(schema, *steps.keyAdded) + ", a key");
  }
  model.description = "3NF synthesis: " + (described.empty()
                                               ? std::string("no table")
                                               : listedInWords(described));
  return model;
}

}  // namespace

// A synthesis with no splits is drawn as its synthesis tree. With neither splits nor made tables
// there is nothing to draw, and nullopt tells the caller so. Otherwise each split entry becomes
// one node, in order. first and second give its children's indices, and first < 0 marks a leaf.
std::optional<DiagramModel> decompositionTree(
    const design::Schema& schema, const design::SynthesisSteps& steps) {
  if (steps.splits.empty() && !steps.made.empty()) {
    return synthesisTree(schema, steps);
  }
  if (steps.splits.empty()) return std::nullopt;
  const PlainSpelling spell(schema);
  DiagramModel model;
  model.kind = DiagramModel::Kind::kTree;
  model.title = "Decomposition tree";
  // parent is sized for every split before the loop, because a split may name children that come
  // later in the list.
  model.parent.assign(steps.splits.size(), -1);
  std::vector<std::string> described;
  for (std::size_t n = 0; n < steps.splits.size(); ++n) {
    const auto& split = steps.splits[n];
    model.nodes.push_back(plainSet(schema, split.table));
    if (split.first < 0) continue;
    const std::string label =
        split.violation ? spell.dependency(*split.violation, split.multivalued)
                        : "";
    // The root is the one entry that no split names as a child; it keeps the parent −1 it started
    // with.
    model.parent[static_cast<std::size_t>(split.first)] = static_cast<int>(n);
    model.parent[static_cast<std::size_t>(split.second)] = static_cast<int>(n);
    // The violation that caused the split labels only the arrow to the first child. Because
    // labelsOnChildren is false, the label is drawn once, under the splitting node.
    model.arrows.push_back({{static_cast<int>(n)}, {split.first}, Style::kPlain, label});
    model.arrows.push_back({{static_cast<int>(n)}, {split.second}, Style::kPlain, ""});
    described.push_back(model.nodes.back() + " splits on " + label);
  }
  model.description = "Decomposition tree: " +
                      (described.empty() ? std::string("no split")
                                         : listedInWords(described));
  return model;
}

// Any kind other than a tree or a chase gets the dependency layout.
DiagramLayout layOut(const DiagramModel& model) {
  switch (model.kind) {
    case DiagramModel::Kind::kTree:
      return treeLayout(model);
    case DiagramModel::Kind::kChase:
      return chaseLayout(model);
    case DiagramModel::Kind::kDependencies:
      break;
  }
  return dependencyLayout(model);
}

// Columns are all of the schema's attributes. The tableau is replayed from steps.initial, one step
// at a time, with a snapshot taken after each step. symbols and changed always have one row per
// row of the initial tableau.
DiagramModel chaseDiagram(const design::Schema& schema,
                          const design::ChaseSteps& steps) {
  const PlainSpelling spell(schema);
  DiagramModel model;
  model.kind = DiagramModel::Kind::kChase;
  model.title = "The chase";
  model.nodes = schema.names();
  std::vector<std::vector<int>> tableau = steps.initial;
  std::vector<std::vector<bool>> changed(
      tableau.size(), std::vector<bool>(model.nodes.size(), false));
  // A snapshot records the current symbols as text and the cells changed by the last step. A row
  // counts as all distinguished when every symbol is 0, and only the first such row is recorded.
  const auto picture = [&](std::string caption) {
    DiagramModel::Grid grid;
    grid.caption = std::move(caption);
    grid.changed = changed;
    for (std::size_t r = 0; r < tableau.size(); ++r) {
      std::vector<std::string> row;
      bool all = true;
      for (const int symbol : tableau[r]) {
        row.push_back(chaseCell(symbol));
        all = all && symbol == 0;
      }
      if (all && grid.distinguished < 0) grid.distinguished = static_cast<int>(r);
      grid.cells.push_back(std::move(row));
    }
    model.grids.push_back(std::move(grid));
  };
  picture("the initial tableau: one row per table, a where the table has the "
          "attribute");
  std::size_t shown = 0;
  for (const design::ChaseStep& step : steps.moves.steps) {
    // shown counts from 1, and the check comes before the step is applied. So at most
    // kMaxChasePictures − 1 steps are pictured, which with the initial tableau makes at most
    // kMaxChasePictures grids.
    if (++shown >= static_cast<std::size_t>(kMaxChasePictures)) break;
    for (auto& row : changed) std::fill(row.begin(), row.end(), false);
    // A step equates two symbols: every cell in its column that holds step.from takes step.to, and
    // each such cell is flagged as changed.
    for (std::size_t r = 0; r < tableau.size(); ++r) {
      int& cell = tableau[r][static_cast<std::size_t>(step.column)];
      if (cell == step.from) {
        cell = step.to;
        changed[r][static_cast<std::size_t>(step.column)] = true;
      }
    }
    picture("step " + std::to_string(shown) + ": " +
            chaseStepText(spell, steps.dependencies, step));
  }
  const DiagramModel::Grid& last = model.grids.back();
  // There are steps + 1 tableaux in all. When fewer were kept, the text adds the full count, e.g.
  // "in 4 tableaux (the first of 13)". The verdict reads the last grid kept, which always exists
  // because the initial tableau is pushed first.
  model.description =
      "The chase in " + std::to_string(model.grids.size()) + " tableaux" +
      (steps.moves.steps.size() + 1 > model.grids.size()
           ? " (the first of " + std::to_string(steps.moves.steps.size() + 1) +
                 ")"
           : "") +
      ": " +
      (last.distinguished >= 0
           ? "row " + std::to_string(last.distinguished) +
                 " becomes all distinguished, so the join is lossless"
           : "no row becomes all distinguished");
  return model;
}

void writeRequestedDiagram(std::ostream& out, const Answers& answers,
                           const Request& request) {
  // Any format other than DOT, TikZ or Mermaid is drawn as SVG.
  const DiagramFormat format =
      request.format == Format::kDot      ? DiagramFormat::kDot
      : request.format == Format::kTikz    ? DiagramFormat::kTikz
      : request.format == Format::kMermaid ? DiagramFormat::kMermaid
                                           : DiagramFormat::kSvg;
  // A chase request needs answers.steps and its lossless steps to be present, because both are
  // dereferenced.
  if (request.chase) {
    return writeDiagram(out, chaseDiagram(answers.schema, *answers.steps->lossless),
                        format);
  }
  // A tree comes from the synthesis steps when they exist. When they are absent, or when nothing
  // was split or made, the tree is a single node holding the whole relation.
  if (request.tree) {
    std::optional<DiagramModel> tree;
    if (answers.steps && answers.steps->synthesis) {
      tree = decompositionTree(answers.schema, *answers.steps->synthesis);
    }
    if (!tree) {
      // Nothing split: the relation is the one node.
      tree.emplace();
      tree->kind = DiagramModel::Kind::kTree;
      tree->title = "Decomposition tree";
      tree->description =
          "Decomposition tree: the relation is already in the form, and "
          "nothing is split";
      tree->nodes.push_back(plainSet(answers.schema,
                                     answers.schema.allAttributes()));
      tree->parent.push_back(-1);
    }
    return writeDiagram(out, *tree, format);
  }
  // An empty table name means the whole relation, −1; otherwise tableNamed looks up the index.
  const int table = request.table.empty() ? -1 : tableNamed(answers, request.table);
  writeDiagram(out, dependencyDiagram(answers, table, request.cover), format);
}

// Sends the model to the writer for the chosen format; every writer lays out or translates the
// same model.
void writeDiagram(std::ostream& out, const DiagramModel& model,
                  DiagramFormat format) {
  switch (format) {
    case DiagramFormat::kSvg:
      return writeSvg(out, model);
    case DiagramFormat::kDot:
      return writeDot(out, model);
    case DiagramFormat::kTikz:
      return writeTikz(out, model);
    case DiagramFormat::kMermaid:
      return writeMermaid(out, model);
  }
}

}  // namespace fdtools::report
