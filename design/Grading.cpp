/*
 * Grades claimed answers by definition rather than against a model answer. gradeKeys tests each
 * claimed set with the caller's closure function and tallies found and wrong claims for
 * KeysGrade::share. gradeClosure is two set differences. gradeCover hands non-canonical covers to
 * checkCover; canonical ones are checked for equivalence with nonImplied, then for extraneous left
 * attributes and redundant right attributes through a ClosureIndex built over single-attribute
 * pieces of the claimed cover.
 */
#include "design/Grading.h"

#include <algorithm>

#include "design/ClosureIndex.h"

namespace fdtools::design {

double KeysGrade::share(std::size_t keyCount) const {
  // With no keys to find, full credit goes only to an answer with no wrong claims.
  if (keyCount == 0) return wrong == 0 ? 1.0 : 0.0;
  // For example, 3 found, 1 wrong and 4 keys give (3-1)/4 = 0.5, while 2 found and 3 wrong give 0
  // rather than a negative share.
  const int net = std::max(0, found - wrong);
  return static_cast<double>(net) / static_cast<double>(keyCount);
}

KeysGrade gradeKeys(const ClosureOf& closureOf, const AttributeSet& all,
                    const std::vector<AttributeSet>& keys,
                    const std::vector<AttributeSet>& claimed) {
  KeysGrade grade;
  std::vector<bool> named(keys.size(), false);
  for (std::size_t c = 0; c < claimed.size(); ++c) {
    ClaimedKey claim;
    claim.set = claimed[c];
    // Only earlier claims are searched, so the first copy of a set is graded normally and each
    // later copy counts as wrong.
    const bool repeated =
        std::find(claimed.begin(), claimed.begin() + static_cast<long>(c),
                  claimed[c]) != claimed.begin() + static_cast<long>(c);
    claim.closure = closureOf(claim.set);
    if (repeated) {
      claim.verdict = ClaimedKey::Verdict::kRepeated;
    } else if (!all.isSubsetOf(claim.closure)) {
      claim.verdict = ClaimedKey::Verdict::kNotSuperkey;
    } else {
      // A key inside: drop each attribute whose loss keeps a superkey; a
      // set with none to drop is a key (any smaller superkey inside would
      // let some single attribute go).
      AttributeSet key = claim.set;
      // Iterates over the original claim's ids while `key` shrinks, so each attribute is tried
      // exactly once.
      for (const int id : claim.set.ids()) {
        AttributeSet fewer = key;
        fewer.erase(id);
        if (all.isSubsetOf(closureOf(fewer))) key = std::move(fewer);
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
        // A verified key marks every matching entry of `keys`, so it does not show up in `missed`.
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
  // For example, closure {A,B,C} and claim {A,D} give missing {B,C} and extra {D}.
  return {closure - claimed, claimed - closure};
}

std::vector<CoverFailure> gradeCover(int attributeCount,
                                     const std::vector<Dependency>& given,
                                     const std::vector<Dependency>& claimed,
                                     bool canonical) {
  if (!canonical) return checkCover(attributeCount, given, claimed);
  std::vector<CoverFailure> failures;
  for (const ImplicationWitness& w :
       nonImplied(attributeCount, given, claimed)) {
    // Equivalence failures keep the witness's own side and index, with no attribute (-1).
    failures.push_back({CoverProperty::kEquivalent, w.from, w.index, -1});
  }
  // Each right attribute on its own, so that one the rest implies shows.
  std::vector<Dependency> pieces;
  std::vector<std::pair<int, int>> pieceOf;  // (dependency, attribute)
  for (std::size_t i = 0; i < claimed.size(); ++i) {
    const AttributeSet& right = claimed[i].right;
    for (int a = right.first(); a >= 0; a = right.next(a)) {
      AttributeSet single(attributeCount);
      single.insert(a);
      pieces.push_back({claimed[i].left, single});
      pieceOf.emplace_back(static_cast<int>(i), a);
    }
  }
  ClosureIndex index(attributeCount, pieces);
  for (std::size_t i = 0; i < claimed.size(); ++i) {
    const AttributeSet& left = claimed[i].left;
    for (int a = left.first(); a >= 0; a = left.next(a)) {
      AttributeSet smaller = left;
      smaller.erase(a);
      // The implication is tested against all pieces, this dependency's pieces included.
      if (index.implies(smaller, claimed[i].right)) {
        failures.push_back({CoverProperty::kNoExtraneousAttribute,
                            FileSide::kSecond, static_cast<int>(i), a});
      }
    }
  }
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (!index.implies(pieces[p].left, pieces[p].right, static_cast<int>(p))) {
      continue;
    }
    const auto [i, a] = pieceOf[p];
    failures.push_back(
        {CoverProperty::kNoRedundantDependency, FileSide::kSecond, i,
         claimed[static_cast<std::size_t>(i)].right.size() > 1 ? a : -1});
  }
  return failures;
}

}  // namespace fdtools::design
