/*
 * Interns attribute names as ids and turns the input's tables and dependencies into sets over
 * them. The constructor gathers every name, sorts the names with nameLess and drops repeats, so an
 * id is a name's place in that order. idOf finds a name by binary search under the same order, so
 * the sort and the lookup must keep one comparison. Every set is built only after the names are
 * complete, since its width is the final attribute count.
 */
#include "design/Schema.h"

#include <algorithm>

namespace fdtools::design {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the run of digits that starts at `from`.
std::size_t digitsEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && isDigit(text[from])) ++from;
  return from;
}

// The run without its leading zeros.
std::string_view number(std::string_view run) {
  const std::size_t first = run.find_first_not_of('0');
  // An all-zero run gives the empty view, so "000" and "0" both compare as zero and tie on size.
  return first == std::string_view::npos ? std::string_view()
                                         : run.substr(first);
}

void addNames(std::vector<std::string>& names,
              const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
}

}  // namespace

bool nameLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    // Two digit runs meeting at the same point compare as whole numbers: for Attr3 against Attr10,
    // "3" is shorter than "10", so Attr3 comes first.
    if (isDigit(a[i]) && isDigit(b[j])) {
      const std::size_t aEnd = digitsEnd(a, i);
      const std::size_t bEnd = digitsEnd(b, j);
      const std::string_view x = number(a.substr(i, aEnd - i));
      const std::string_view y = number(b.substr(j, bEnd - j));
      // Without leading zeros, the shorter number is the smaller one.
      if (x.size() != y.size()) return x.size() < y.size();
      // Of equal length and without leading zeros, digit strings order as their numbers do.
      if (x != y) return x < y;
      i = aEnd;
      j = bEnd;
      continue;
    }
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[j]);
    if (x != y) return x < y;
    ++i;
    ++j;
  }
  // Only one string is used up here, so it is a prefix of the other in this order and comes first:
  // "A" before "A1".
  if (i < a.size() || j < b.size()) return j < b.size();
  // std::string_view compares with char_traits<char>::compare, which orders
  // bytes as unsigned char.
  return a < b;
}

Schema::Schema(const std::vector<std::vector<std::string>>& tables,
               const std::vector<NamedDependency>& dependencies,
               const std::vector<NamedDependency>& others,
               const std::vector<std::string>& moreNames) {
  for (const auto& table : tables) addNames(names_, table);
  addNames(names_, moreNames);
  for (const auto* list : {&dependencies, &others}) {
    for (const NamedDependency& dependency : *list) {
      addNames(names_, dependency.left);
      addNames(names_, dependency.right);
    }
  }
  std::sort(names_.begin(), names_.end(), nameLess);
  // Equal names end up next to each other, because nameLess never ties two different names.
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());

  const auto toSet = [&](const std::vector<std::string>& list) {
    AttributeSet set(attributeCount());
    // Never -1 here: each name in these lists was added to names_ above.
    for (const std::string& name : list) set.insert(idOf(name));
    return set;
  };
  tablesGiven_ = !tables.empty();
  for (const auto& table : tables) tables_.push_back(toSet(table));
  // With this one table of all attributes, uncoveredAttributes is always empty.
  if (!tablesGiven_) tables_.push_back(allAttributes());
  for (const NamedDependency& dependency : dependencies) {
    (dependency.multivalued ? multivalued_ : dependencies_)
        .push_back({toSet(dependency.left), toSet(dependency.right)});
  }
  // The second set is compared as functional dependencies only.
  for (const NamedDependency& dependency : others) {
    // Its names are still attributes, since they were added above.
    if (dependency.multivalued) continue;
    others_.push_back({toSet(dependency.left), toSet(dependency.right)});
  }
}

int Schema::idOf(const std::string& name) const {
  const auto it =
      std::lower_bound(names_.begin(), names_.end(), name, nameLess);
  // lower_bound returns the first name not less than `name`, which may be a different name.
  if (it == names_.end() || *it != name) return -1;
  return static_cast<int>(it - names_.begin());
}

std::vector<std::string> Schema::namesOf(const AttributeSet& set) const {
  std::vector<std::string> result;
  for (int id = set.first(); id >= 0; id = set.next(id)) {
    result.push_back(names_[id]);
  }
  return result;
}

AttributeSet Schema::allAttributes() const {
  return AttributeSet::all(attributeCount());
}

AttributeSet Schema::uncoveredAttributes() const {
  AttributeSet covered(attributeCount());
  for (const AttributeSet& table : tables_) covered |= table;
  return allAttributes() - covered;
}

}  // namespace fdtools::design
