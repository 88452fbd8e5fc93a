// Timed runs of dependency discovery on tables of data: for each CSV file
// given, the median time of discovery (and, apart, of the data's keys)
// over a few runs, with the counts a reader can compare with published
// ones. Run by hand, never as a test; see the README's benchmark section.
//
//   discover_bench [--runs N] FILE.csv...
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/DataCheck.h"
#include "design/Discovery.h"
#include "design/Limits.h"
#include "notation/DataTable.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sorts its own copy and takes the element at size/2, so with an even count it is the upper of the
// two middle values (4 times give the third smallest); `runs` is at least 1, so the vector is
// never empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Reads ru_maxrss as kilobytes (2048 prints as 2 MB); it is the peak of the whole process so far,
// so each file's figure also covers every file before it.
double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fdtools;
  int runs = 3;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--runs" && i + 1 < argc) {
      // A value that is not a number reads as 0 and is raised to 1; a trailing --runs without a
      // value is taken as a file name.
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      files.push_back(word);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: discover_bench [--runs N] FILE.csv...\n");
    return 2;
  }
  std::printf("%-22s %8s %5s %7s %6s %9s %10s %9s %8s\n", "table", "rows",
              "cols", "FDs", "keys", "complete", "discover", "keys", "peak");
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<notation::DataTable> tables;
    notation::DataReadError error;
    // One unreadable file ends the whole run with status 1, and only the first table the CSV holds
    // is measured.
    if (!in || !notation::readDataTables(buffer.str(), 0, tables, error)) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), error.message.c_str());
      return 1;
    }
    const design::DataColumns& data = tables.front().data;
    std::vector<double> discoverTimes;
    std::vector<double> keyTimes;
    design::Discovery found;
    design::DataKeys keys;
    // Both budgets start afresh on each run, so every run does the same work; only the last run's
    // discovery and keys are printed.
    for (int run = 0; run < runs; ++run) {
      design::WorkBudget budget{design::kDiscoveryWorkBudget};
      const Clock::time_point start = Clock::now();
      found = design::discoverDependencies(data, budget);
      const Clock::time_point middle = Clock::now();
      design::WorkBudget keyBudget{design::kDataKeysWorkBudget};
      keys = design::dataKeys(data, design::kDefaultMaxKeys, keyBudget);
      const Clock::time_point end = Clock::now();
      discoverTimes.push_back(
          std::chrono::duration<double>(middle - start).count());
      keyTimes.push_back(std::chrono::duration<double>(end - middle).count());
    }
    // With no '/' in the path, npos + 1 wraps to 0 and the whole name is kept.
    std::string name = file.substr(file.find_last_of('/') + 1);
    std::printf(
        "%-22s %8zu %5d %7zu %6s %9s %9.3fs %8.3fs %6.0fMB\n", name.c_str(),
        data.rowCount, data.columnCount(), found.dependencies.size(),
        keys.duplicate ? "dup" : std::to_string(keys.keys.size()).c_str(),
        found.stop ? "no" : "yes", median(discoverTimes), median(keyTimes),
        peakMegabytes());
    std::fflush(stdout);
  }
  return 0;
}
