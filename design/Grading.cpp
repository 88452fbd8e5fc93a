#include "design/Grading.h"

#include <algorithm>

namespace fdtools::design {

double KeysGrade::share(std::size_t keyCount) const {
  if (keyCount == 0) return wrong == 0 ? 1.0 : 0.0;
  const int net = std::max(0, found - wrong);
  return static_cast<double>(net) / static_cast<double>(keyCount);
}

KeysGrade gradeKeys(ClosureIndex& index, const AttributeSet& all,
                    const std::vector<AttributeSet>& keys,
                    const std::vector<AttributeSet>& claimed) {
  KeysGrade grade;
  std::vector<bool> named(keys.size(), false);
  for (std::size_t c = 0; c < claimed.size(); ++c) {
    ClaimedKey claim;
    claim.set = claimed[c];
    const bool repeated =
        std::find(claimed.begin(), claimed.begin() + static_cast<long>(c),
                  claimed[c]) != claimed.begin() + static_cast<long>(c);
    claim.closure = index.closure(claim.set);
    if (repeated) {
      claim.verdict = ClaimedKey::Verdict::kRepeated;
    } else if (!all.isSubsetOf(claim.closure)) {
      claim.verdict = ClaimedKey::Verdict::kNotSuperkey;
    } else {
      // A key inside: drop each attribute whose loss keeps a superkey; a
      // set with none to drop is a key (any smaller superkey inside would
      // let some single attribute go).
      AttributeSet key = claim.set;
      for (const int id : claim.set.ids()) {
        AttributeSet fewer = key;
        fewer.erase(id);
        if (all.isSubsetOf(index.closure(fewer))) key = std::move(fewer);
      }
      if (key == claim.set) {
        claim.verdict = ClaimedKey::Verdict::kKey;
      } else {
        claim.verdict = ClaimedKey::Verdict::kNotMinimal;
        claim.keyInside = std::move(key);
      }
    }
    if (claim.verdict == ClaimedKey::Verdict::kKey) {
      ++grade.found;
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == claim.set) named[k] = true;
      }
    } else {
      ++grade.wrong;
    }
    grade.claimed.push_back(std::move(claim));
  }
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (!named[k]) grade.missed.push_back(keys[k]);
  }
  return grade;
}

ClosureGrade gradeClosure(const AttributeSet& closure,
                          const AttributeSet& claimed) {
  return {closure - claimed, claimed - closure};
}

}  // namespace fdtools::design
