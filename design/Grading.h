// How a claimed answer compares with the facts, by the definitions: what a
// grader marks, and what its feedback shows. Answers are not unique, so a
// claim is judged by what it is (a key is a minimal superkey; a closure is
// the attributes X determines), never by comparing it with a model answer.
#ifndef DESIGN_GRADING_H_
#define DESIGN_GRADING_H_

#include <functional>
#include <vector>

#include "design/AttributeSet.h"
#include "design/Checks.h"

namespace fdtools::design {

// One set claimed to be a candidate key.
struct ClaimedKey {
  enum class Verdict {
    kKey,
    // Its closure is not every attribute: `closure` is what it reaches.
    kNotSuperkey,
    // A superkey with a smaller key inside: `keyInside` is one.
    kNotMinimal,
    // The same set claimed before.
    kRepeated,
  };
  AttributeSet set;
  Verdict verdict = Verdict::kKey;
  AttributeSet closure;
  AttributeSet keyInside;
};

struct KeysGrade {
  // In the order claimed.
  std::vector<ClaimedKey> claimed;
  // The candidate keys no claim named, in the order given.
  std::vector<AttributeSet> missed;
  int found = 0;
  // Claims that are no key (repeats count once more each).
  int wrong = 0;

  // The share of the credit: keys found minus wrong claims, over the keys
  // there are, never below 0 (1 when there are none and none is wrong).
  double share(std::size_t keyCount) const;
};

// X+ under the dependencies graded against.
using ClosureOf = std::function<AttributeSet(const AttributeSet&)>;

// `claimed` against `keys`, every candidate key of the relation `all` whose
// closures `closureOf` gives.
KeysGrade gradeKeys(const ClosureOf& closureOf, const AttributeSet& all,
                    const std::vector<AttributeSet>& keys,
                    const std::vector<AttributeSet>& claimed);

struct ClosureGrade {
  // In the closure and not claimed; claimed and not in it.
  AttributeSet missing;
  AttributeSet extra;
  bool right() const { return missing.empty() && extra.empty(); }
};

ClosureGrade gradeClosure(const AttributeSet& closure,
                          const AttributeSet& claimed);

// Whether `claimed` is a minimal cover of `given`, by the properties that
// checkCover names. A canonical cover (`canonical`) may merge right sides:
// then no dependency fails single-right-side, and an attribute of a right
// side that the rest of the cover implies fails no-redundant-dependency
// with `attribute` set to it (-1 when the right side has only it). Failures
// index `claimed`, equivalence failures their own side.
std::vector<CoverFailure> gradeCover(int attributeCount,
                                     const std::vector<Dependency>& given,
                                     const std::vector<Dependency>& claimed,
                                     bool canonical);

}  // namespace fdtools::design

#endif  // DESIGN_GRADING_H_
