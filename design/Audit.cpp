#include "design/Audit.h"

#include <map>

#include "design/Cover.h"
#include "design/DecompositionAnalysis.h"
#include "design/FourthNormalForm.h"

namespace fdtools::design {

Audit::Audit(const Schema& schema, int maxKeys)
    : schema_(schema),
      maxKeys_(maxKeys),
      searchBudget{runWorkBudget(maxKeys)} {}

std::vector<Warning> Audit::warnings() const {
  std::vector<Warning> result;
  if (!schema_.tablesGiven() && !tablesIgnored) {
    result.push_back({Warning::Kind::kNoTables, {}, {}});
  }
  const AttributeSet uncovered = schema_.uncoveredAttributes();
  if (!uncovered.empty() && !tablesIgnored) {
    result.push_back({Warning::Kind::kUncoveredAttributes, uncovered, {}});
  }
  if (keys_ && keys_->stop) {
    result.push_back(
        {Warning::Kind::kKeysIncomplete, keys_->prime, keys_->stop});
  }
  return result;
}

ClosureIndex& Audit::index() {
  if (!index_) {
    index_ = std::make_unique<ClosureIndex>(schema_.attributeCount(),
                                            schema_.dependencies());
  }
  return *index_;
}

AttributeSet Audit::closure(const AttributeSet& start) {
  return index().closure(start);
}

const std::vector<Dependency>& Audit::cover() {
  if (!cover_) {
    cover_ = minimalCover(schema_.attributeCount(), schema_.dependencies());
  }
  return *cover_;
}

const StepList<CoverStep>& Audit::coverSteps() {
  if (!coverSteps_) {
    coverSteps_.emplace();
    // The cover is deterministic: made again with its steps it is the same
    // list, so one that earlier answers already hold is kept as it is.
    std::vector<Dependency> made = minimalCover(
        schema_.attributeCount(), schema_.dependencies(), &*coverSteps_);
    if (!cover_) cover_ = std::move(made);
  }
  return *coverSteps_;
}

const KeySet& Audit::keys() {
  if (!keys_ && schema_.hasMultivalued() && !schema_.dependencies().empty()) {
    // MVDs and FDs together imply FDs that neither implies alone (A ->> B
    // and C -> B give A -> B), which can make keys smaller. The analysis of
    // the schema under both finds them, so the keys are the ones its normal
    // form is decided with. It is bounded in width and work; past that the
    // keys come from the FDs alone, and the answers say so.
    const NormalFormResult& form = mixedSchemaForm();
    if (!form.undecided) {
      keys_ = form.keys;
      keysUnderMultivalued_ = true;
    }
  }
  if (!keys_) {
    BudgetShare share(searchBudget, keyWorkBudget(maxKeys_));
    keys_ = findKeys(schema_.attributeCount(), schema_.allAttributes(), cover(),
                     maxKeys_, *share);
  }
  return *keys_;
}

const MixedImplication& Audit::mixed() {
  if (!mixed_) {
    mixed_ = std::make_unique<MixedImplication>(schema_.attributeCount(),
                                                cover(), schema_.multivalued());
  }
  return *mixed_;
}

const NormalFormResult& Audit::mixedSchemaForm() {
  if (!mixedSchemaForm_) {
    mixedSchemaForm_ = analyzeWithMultivalued(schema_.allAttributes(), mixed(),
                                              maxKeys_, mixedBudget);
  }
  return *mixedSchemaForm_;
}

const NormalFormResult& Audit::schemaForm(bool brief) {
  if (schemaForm_) return *schemaForm_;
  const int n = schema_.attributeCount();
  const AttributeSet all = schema_.allAttributes();
  if (brief && !keys_) {
    // The keys part by part, which are few where the listed keys are
    // their product, and the form from them where that settles it. The
    // try has a share of its own: given up, it leaves the key enumeration
    // below the whole run's budget, so that the answer is the one it would
    // have been without the try.
    WorkBudget attempt{searchBudget.share(keyWorkBudget(maxKeys_))};
    if (const std::optional<KeyParts> parts =
            keyParts(n, all, cover(), maxKeys_, attempt)) {
      NormalFormResult form =
          analyzeRelation(n, all, cover(), maxKeys_, attempt, nullptr, &*parts);
      if (!form.undecided) {
        searchBudget.spend(attempt.spent);
        schemaForm_ = std::move(form);
        return *schemaForm_;
      }
    }
  }
  schemaForm_ =
      analyzeRelation(n, all, cover(), maxKeys_, searchBudget, &keys());
  return *schemaForm_;
}

NormalForms Audit::normalForms(bool brief) {
  NormalForms result;
  result.schema =
      schema_.hasMultivalued() ? mixedSchemaForm() : schemaForm(brief);
  result.tables = tableForms(brief);
  return result;
}

const std::vector<NormalFormResult>& Audit::tableForms(bool brief) {
  if (!tableForms_) {
    const int n = schema_.attributeCount();
    ClosureIndex coverIndex(n, cover());
    Projector projector(n, cover());
    tableForms_.emplace();
    // A table of every attribute is the schema itself: what holds in it is
    // the cover, and its keys are the schema's. A table given twice is
    // analysed once.
    const AttributeSet all = schema_.allAttributes();
    std::map<std::vector<int>, std::size_t> seen;
    for (const AttributeSet& table : schema_.tables()) {
      const auto [it, isNew] = seen.emplace(table.ids(), tableForms_->size());
      if (!isNew) {
        tableForms_->push_back((*tableForms_)[it->second]);
        continue;
      }
      if (schema_.hasMultivalued()) {
        tableForms_->push_back(
            table == all ? mixedSchemaForm()
                         : analyzeWithMultivalued(table, mixed(), maxKeys_,
                                                  mixedBudget));
        continue;
      }
      tableForms_->push_back(
          table == all ? schemaForm(brief)
                       : analyzeTable(table, n, cover(), coverIndex, maxKeys_,
                                      searchBudget, &projector));
    }
  }
  return *tableForms_;
}

const ChaseResult& Audit::lossless() {
  if (!lossless_) {
    lossless_ = losslessJoin(schema_.attributeCount(), schema_.tables(),
                             cover(), Tableau::kAlways, schema_.multivalued());
  }
  return *lossless_;
}

const ChaseSteps* Audit::chaseSteps() {
  if (schema_.hasMultivalued()) return nullptr;
  if (!chaseSteps_) {
    chaseSteps_.emplace();
    ChaseResult chased =
        losslessJoin(schema_.attributeCount(), schema_.tables(), cover(),
                     Tableau::kAlways, schema_.multivalued(), &*chaseSteps_);
    if (!lossless_) lossless_ = std::move(chased);
  }
  return &*chaseSteps_;
}

const std::vector<DependencyPreservation>& Audit::preservation() {
  if (!preservation_) {
    preservation_ =
        preservationOf(schema_.tables(), index(), schema_.dependencies());
  }
  return *preservation_;
}

}  // namespace fdtools::design
