/*
 * Builds deterministic test inputs: checker inputs of overlapping table windows and dependency
 * chains, ladder schemas of five-attribute windows, and a CSV of orders with its schema. Random, a
 * splitmix64 generator, drives the checker and ladder inputs, and the CSV uses its own linear
 * congruential draw plus scrambled. Every draw is consumed in a fixed order, so reordering any
 * step changes the bytes a seed gives.
 */
#include "tests/support/InputGenerator.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace fdtools {
namespace {

// A fixed generator (splitmix64), so the same shape gives the same bytes
// with every standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state(seed) {}

  // bound must be positive; the result is the next value's remainder, in 0..bound-1.
  int below(int bound) {
    return static_cast<int>(next() % static_cast<std::uint64_t>(bound));
  }

  // From the back, position i-1 swaps with a drawn position in 0..i-1, which costs one draw per
  // item except the first.
  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[below(static_cast<int>(i))]);
    }
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  std::uint64_t state;
};

using Ids = std::vector<int>;
using Dependency = std::pair<Ids, Ids>;

int tableStep(int attributes, int tables);

// Window t starts at t*step and ends where window t+1 starts, so neighbouring windows share one
// attribute: 10 attributes in 3 tables give step 3 and windows 0..3, 3..6, 6..9. Capping starts at
// attributes-2 keeps at least two attributes in each window.
std::vector<Ids> tableWindows(int attributes, int tables) {
  const int step = tableStep(attributes, tables);
  std::vector<Ids> windows;
  for (int t = 0; t < tables; ++t) {
    const int first = std::min(t * step, attributes - 2);
    const int last = (t == tables - 1) ? attributes - 1
                                       : std::min(first + step, attributes - 1);
    Ids window;
    for (int a = first; a <= last; ++a) window.push_back(a);
    windows.push_back(window);
  }
  return windows;
}

int tableStep(int attributes, int tables) {
  return std::max(1, (attributes - 1 + tables - 1) / tables);
}

std::vector<Dependency> dependenciesFor(const InputShape& shape,
                                        const std::vector<Ids>& windows,
                                        Random& random) {
  // chainEnd(a) is the next multiple of chainLength above a, capped at the last attribute, and
  // chainLength is never below 2.
  const int chainLength =
      std::max(2, std::max(1, shape.chainTables) *
                      tableStep(shape.attributes, shape.tables));
  const auto chainEnd = [&](int a) {
    return std::min(shape.attributes - 1, (a / chainLength + 1) * chainLength);
  };
  std::vector<Dependency> dependencies;
  // Links stop at chain boundaries: 10 attributes with chainLength 4 give chains 0..3, 4..7 and
  // 8..9, leaving out 3->4 and 7->8. The link into the last attribute is always added.
  for (int a = 0; a + 1 < shape.attributes; ++a) {
    if (a + 1 < chainEnd(a) || a + 1 == shape.attributes - 1) {
      dependencies.push_back({{a}, {a + 1}});
    }
  }
  const int remaining =
      std::max(0, shape.dependencies - static_cast<int>(dependencies.size()));
  for (int i = 0; i < remaining; ++i) {
    const int from = random.below(shape.attributes - 1);
    const int reach = chainEnd(from) - 1 - from;
    // Even draws with room go long-range, to a target in from+1..chainEnd(from)-1 that is implied
    // through the chain. Odd draws, and even ones whose from sits just before a boundary, become
    // local dependencies in a random window.
    if (i % 2 == 0 && reach > 0) {
      dependencies.push_back({{from}, {from + 1 + random.below(reach)}});
      continue;
    }
    const Ids& window = windows[random.below(static_cast<int>(windows.size()))];
    const auto pick = [&] {
      return window[random.below(static_cast<int>(window.size()))];
    };
    // Two picks, sorted and deduplicated, give a left side of one or two attributes; the right
    // pick may fall inside it.
    Ids left = {pick(), pick()};
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    dependencies.push_back({left, {pick()}});
  }
  return dependencies;
}

void appendNames(std::string& text, const Ids& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += ',';
    text += 'a' + std::to_string(ids[i]);
  }
}

}  // namespace

std::string generateCheckerInput(const InputShape& requested) {
  // Attributes are raised to 2 and tables to 1 here; chainTables and the dependency count are
  // clamped in dependenciesFor.
  InputShape shape = requested;
  shape.attributes = std::max(2, shape.attributes);
  shape.tables = std::max(1, shape.tables);
  Random random(shape.seed);
  std::vector<Ids> windows = tableWindows(shape.attributes, shape.tables);
  std::vector<Dependency> dependencies =
      dependenciesFor(shape, windows, random);
  random.shuffle(windows);
  random.shuffle(dependencies);

  std::string text;
  for (const Ids& window : windows) {
    appendNames(text, window);
    text += '\n';
  }
  text += '\n';
  for (const auto& [left, right] : dependencies) {
    appendNames(text, left);
    text += "->";
    appendNames(text, right);
    text += '\n';
  }
  return text;
}

std::string generateLadderInput(int attributes, std::uint64_t seed,
                                int dependencies) {
  const int n = std::max(attributes, 2);
  Random random(seed);
  const auto name = [](int a) { return "A" + std::to_string(a); };
  std::string text;
  for (int start = 0; start < n; start += 5) {
    for (int a = start; a < std::min(start + 5, n); ++a) {
      text += (a > start ? "," : "") + name(a);
    }
    text += "\n";
  }
  text += "\n";
  for (int d = 0; d < (dependencies < 0 ? n : dependencies); ++d) {
    // Within one window: the keys are then the products of each window's.
    const int start = 5 * random.below((n + 4) / 5);
    const int width = std::min(5, n - start);
    // With n = 5k+1 the last window holds one attribute, so that iteration is redone with fresh
    // draws rather than counted.
    if (width < 2) {
      --d;
      continue;
    }
    std::vector<int> left;
    // A left side of 1 to min(3, width-1) attributes leaves at least one attribute for the right,
    // and each side is redrawn until the two are distinct.
    const int size = 1 + random.below(std::min(3, width - 1));
    while (static_cast<int>(left.size()) < size) {
      const int a = start + random.below(width);
      if (std::find(left.begin(), left.end(), a) == left.end()) {
        left.push_back(a);
      }
    }
    int right = start + random.below(width);
    while (std::find(left.begin(), left.end(), right) != left.end()) {
      right = start + random.below(width);
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
      text += (i > 0 ? "," : "") + name(left[i]);
    }
    text += "->" + name(right) + "\n";
  }
  return text;
}

namespace {

// A fixed scramble of `value` below `range`: what a column that depends on
// another makes of it.
std::uint64_t scrambled(std::uint64_t value, std::uint64_t salt,
                        std::uint64_t range) {
  // The same value and salt give the same output, which makes the column a function of its source.
  std::uint64_t x = value * 0x9E3779B97F4A7C15ull + salt;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  return x % range;
}

}  // namespace

std::string generateDataCsv(std::size_t rows, std::uint64_t seed) {
  std::string text =
      "order,customer,name,city,country,product,title,category,department,"
      "price,day,month,weekday,store,storeCity,quantity,channel,status,"
      "discount,note\n";
  // The state is forced odd, and each draw is an LCG step whose top 31 bits, reduced by range, are
  // returned.
  std::uint64_t state = seed * 2 + 1;
  const auto draw = [&state](std::uint64_t range) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % range;
  };
  std::string line;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint64_t customer = draw(50000);
    const std::uint64_t city = scrambled(customer, 1, 500);
    const std::uint64_t product = draw(10000);
    const std::uint64_t category = scrambled(product, 3, 50);
    const std::uint64_t day = draw(365);
    const std::uint64_t store = draw(200);
    // The values are in header order. A brace list is evaluated left to right, so the trailing
    // draws follow column order. month is day/31, in 0..11.
    const std::uint64_t values[] = {
        r,
        customer,
        scrambled(customer, 2, 1u << 30),
        city,
        scrambled(city, 4, 30),
        product,
        scrambled(product, 5, 1u << 30),
        category,
        scrambled(category, 6, 8),
        scrambled(product, 7, 1000),
        day,
        day / 31,
        day % 7,
        store,
        scrambled(store, 8, 500),
        1 + draw(20),
        draw(4),
        draw(5),
        draw(3) * 5,
        draw(2),
    };
    line.clear();
    for (const std::uint64_t value : values) {
      if (!line.empty()) line += ',';
      line += std::to_string(value);
    }
    text += line;
    text += '\n';
  }
  return text;
}

std::string dataSchema() {
  return "Orders(order, customer, name, city, country, product, title, "
         "category, department, price, day, month, weekday, store, "
         "storeCity, quantity, channel, status, discount, note)\n"
         "order -> customer, product, day, store, quantity, channel, "
         "status, discount, note\n"
         "customer -> name, city\n"
         "name -> customer\n"
         "city -> country\n"
         "product -> title, category, price\n"
         "category -> department\n"
         "day -> month, weekday\n"
         "store -> storeCity\n"
         "city -> store\n";
}

}  // namespace fdtools
