// From a table of data to a design: the dependencies and keys that hold in
// the data (discover), and the data split into the tables of a design made
// from them, joined back to show that nothing was lost (normalize). The
// command, the page and the Python package all come here.
#ifndef REPORT_DISCOVER_H_
#define REPORT_DISCOVER_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "design/DataCheck.h"
#include "design/DataJoin.h"
#include "design/Discovery.h"
#include "design/NormalForm.h"
#include "notation/DataTable.h"
#include "report/Pipeline.h"
#include "report/Request.h"

namespace fdtools::report {

struct DiscoverAnswer {
  notation::DataTable table;
  // Empty cells equal no other cell.
  bool nullDistinct = false;
  // The data's file name (empty for standard input or pasted text).
  std::string source;
  // The name of each column as an attribute of the exercise notation: the
  // header's, or made into a word where the notation cannot hold it.
  std::vector<std::string> names;
  design::Discovery discovery;
  design::DataKeys keys;
  // The dependencies as an input file in the exercise notation, with what
  // was discovered and how in comments above.
  std::string file;

  bool complete() const { return !discovery.stop; }
};

struct DiscoverOutcome {
  std::optional<Error> error;
  DiscoverAnswer answer;
};

// The dependencies and keys of the data `text` (CSV with a header row, or
// one table of tablejoin's format), with `request`'s separator, empty-cell
// rule and key limit.
DiscoverOutcome discoverData(const std::string& text, const Request& request);

struct NormalizedTable {
  std::string name;
  // The data's columns, in the data's order.
  std::vector<int> columns;
  // The distinct rows of the projection, as CSV with a header row.
  std::string csv;
  std::size_t rows = 0;
};

struct NormalizeAnswer {
  DiscoverAnswer discovered;
  // 3NF synthesis, or BCNF or 4NF splits.
  design::NormalFormName method = design::NormalFormName::k3nf;
  std::vector<NormalizedTable> tables;
  // The design as an input file: the relation, its tables, the
  // dependencies.
  std::string schemaFile;
  design::JoinBack join;
  // Rows times columns of the data, and of the tables together.
  std::size_t cellsBefore = 0;
  std::size_t cellsAfter = 0;
};

struct NormalizeOutcome {
  std::optional<Error> error;
  NormalizeAnswer answer;
};

// Discovers, synthesizes (3NF, or `request.form` BCNF), projects the data
// onto each table and joins the projections back.
NormalizeOutcome normalizeData(const std::string& text, const Request& request);

// The name of the schema file among a normalized design's files.
inline constexpr const char* kNormalizedSchemaFile = "schema.txt";
// A table's file name: its name and ".csv".
std::string tableFileName(const NormalizedTable& table);

// Text: the input file itself; JSON: {"discover": {...}}.
void writeDiscovered(std::ostream& out, const DiscoverAnswer& answer,
                     Format format);
// Text: what was made and whether it joins back; JSON: {"normalize": ...}.
void writeNormalized(std::ostream& out, const NormalizeAnswer& answer,
                     Format format);

// Why the dependencies listed may not be all, or nullopt.
std::optional<std::string> discoverStopText(const DiscoverAnswer& answer);

}  // namespace fdtools::report

#endif  // REPORT_DISCOVER_H_
