/*
 * Writes an Answers record as one JSON report. writeJson builds a Writer that owns a JsonStream,
 * writes the summary members (version, input, attributes, tables, dependencies, warnings), then
 * passes the Writer to forEachPart for the answer's parts. Each part method writes one member
 * under its own key: closure, keys, cover, normalForms, lossless, preservation, synthesis and the
 * check and data parts. The optional steps and witnesses pointers decide whether step arrays and
 * rows of example data are added, and `brief` drops some detail. Sentences come from the Wording
 * functions through PlainSpelling. writeDataKeys is a free function that checkData also calls.
 */
#include "report/JsonWriter.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "report/JsonStream.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

using design::AttributeSet;
using design::Dependency;

// An identity mapping given to warningTexts in writeJson, so the warnings keep names as they
// stand.
std::string asIs(const std::string& name) { return name; }

class Writer {
 public:
  // `steps` and `witnesses` may be null. Each part method checks them before writing its step
  // arrays or witness rows, so null leaves those members out everywhere.
  Writer(std::ostream& out, const design::Schema& schema, bool brief,
         const AnswerSteps* steps, const AnswerWitnesses* witnesses)
      : json(out),
        schema(schema),
        brief(brief),
        steps(steps),
        witnesses(witnesses),
        spell(schema) {}

  // A witness's members, in an object the caller opened: its columns, its
  // rows of values, a lossy join's joined row, and what they show.
  void witnessMembers(WitnessKind kind, const design::Witness& rows,
                      const Dependency& shown) {
    // Witness columns hold attribute ids, written here by their schema names.
    json.key("columns");
    json.beginArray();
    for (const int c : rows.columns) json.string(schema.name(c));
    json.endArray();
    // Pairs row[c] with rows.columns[c], so a row must have no more cells than there are columns.
    // Each value is turned into text by witnessValue together with its column's name.
    const auto values = [&](const std::vector<int>& row) {
      json.beginArray();
      for (std::size_t c = 0; c < row.size(); ++c) {
        json.string(witnessValue(schema.name(rows.columns[c]), row[c]));
      }
      json.endArray();
    };
    json.key("rows");
    json.beginArray();
    for (const std::vector<int>& row : rows.rows) values(row);
    json.endArray();
    // Only a lossy join's witness carries a joined row; when it has none, the member is left out.
    if (!rows.joinedRow.empty()) {
      json.key("joinedRow");
      values(rows.joinedRow);
    }
    json.key("text");
    json.string(witnessText(spell, kind, shown));
  }

  // "witness": the rows and the dependency they are about.
  void witnessObject(WitnessKind kind, const design::Witness& rows,
                     const Dependency* shown) {
    json.key("witness");
    json.beginObject();
    // A lossy-join witness passes null. It gets no "dependency" member, and its sentence is built
    // from an empty Dependency.
    if (shown != nullptr) {
      json.key("dependency");
      dependency(*shown);
    }
    witnessMembers(kind, rows, shown != nullptr ? *shown : Dependency{});
    json.endObject();
  }
  void witnessObject(WitnessKind kind,
                     const std::optional<ShownWitness>& shown) {
    // With no witness, nothing is written, not even the "witness" key.
    if (shown) witnessObject(kind, shown->rows, &shown->dependency);
  }

  // A step object's first member.
  void rule(const char* name) {
    // Leaves the step object open. The caller adds its members, then text(), then endObject().
    json.beginObject();
    json.key("rule");
    json.string(name);
  }

  // A step's (or a reason's) sentence, as the text output shows it: its
  // object's last member.
  void text(const std::string& sentence) {
    json.key("text");
    json.string(sentence);
  }

  void stepsComplete(bool complete) {
    json.key("stepsComplete");
    json.boolean(complete);
  }

  JsonStream json;

  void names(const AttributeSet& set) {
    json.beginArray();
    // Walks the set with first() and next() until a negative id, so names appear in the order
    // those calls give.
    for (int id = set.first(); id >= 0; id = set.next(id)) {
      json.string(schema.name(id));
    }
    json.endArray();
  }

  void sets(const std::vector<AttributeSet>& list) {
    json.beginArray();
    for (const AttributeSet& set : list) names(set);
    json.endArray();
  }

  // The members of a dependency, inside an object the caller opened.
  void sides(const Dependency& dependency) {
    json.key("left");
    names(dependency.left);
    json.key("right");
    names(dependency.right);
  }

  // With MVDs in the input, the input's dependencies and those that break
  // a normal form say which kind they are; elsewhere only FDs appear.
  void kind(bool multivalued) {
    // Without MVDs in the schema, the member is left out rather than written as "fd".
    if (!schema.hasMultivalued()) return;
    json.key("kind");
    json.string(multivalued ? "mvd" : "fd");
  }

  void dependency(const Dependency& d) {
    json.beginObject();
    sides(d);
    json.endObject();
  }

  void dependencyOfKind(const Dependency& d, bool multivalued) {
    json.beginObject();
    sides(d);
    kind(multivalued);
    json.endObject();
  }

  void dependencies(const std::vector<Dependency>& list) {
    json.beginArray();
    for (const Dependency& d : list) dependency(d);
    json.endArray();
  }

  // The FDs in input order, then the MVDs: an FD's index is its place.
  void inputDependencies() {
    json.beginArray();
    // An FD's index in this array matches its index in schema.dependencies(), which the other
    // parts use to refer to it.
    for (const Dependency& d : schema.dependencies())
      dependencyOfKind(d, false);
    for (const Dependency& d : schema.multivalued()) dependencyOfKind(d, true);
    json.endArray();
  }

  void summary(const Answers& answers,
               const std::vector<std::string>& warnings) {
    json.key("version");
    json.number(kJsonVersion);
    json.key("input");
    json.beginObject();
    json.key("notation");
    // Records which notation the input was read in; "exercise" when answers.exercise is set.
    json.string(answers.exercise ? "exercise" : "strict");
    json.key("lettersAsNames");
    json.boolean(answers.lettersAsNames);
    // False: the decomposition is the one table of every attribute.
    json.key("tablesGiven");
    json.boolean(schema.tablesGiven());
    text(readingDescription(answers));
    json.endObject();
    json.key("attributes");
    names(schema.allAttributes());
    json.key("tables");
    sets(schema.tables());
    // The member is left out when no table names were given.
    if (!answers.tableNames.empty()) {
      json.key("tableNames");
      json.strings(answers.tableNames);
    }
    json.key("dependencies");
    inputDependencies();
    json.key("warnings");
    json.beginArray();
    for (const std::string& warning : warnings) json.string(warning);
    json.endArray();
  }

  void closure(const ClosureAnswer& answer) {
    json.key("closure");
    json.beginObject();
    json.key("of");
    names(answer.of);
    json.key("closure");
    names(answer.closure);
    if (answer.basis) {
      json.key("basis");
      sets(*answer.basis);
    }
    // Steps are written only when steps were asked for and this part recorded some. Each step's
    // dependency is an index into schema.dependencies() and must be in range.
    if (steps != nullptr && steps->closure) {
      json.key("steps");
      json.beginArray();
      for (const design::ClosureStep& step : steps->closure->steps) {
        rule("apply");
        json.key("dependency");
        dependency(
            schema.dependencies()[static_cast<std::size_t>(step.dependency)]);
        json.key("added");
        names(step.added);
        text(closureStepText(spell, schema.dependencies(), step));
        json.endObject();
      }
      json.endArray();
      // Written after the step array, beside it.
      stepsComplete(steps->closure->complete());
    }
    if (witnesses != nullptr) {
      witnessObject(WitnessKind::kClosure, witnesses->closure);
    }
    json.endObject();
  }

  void keys(const design::KeySet& keys) {
    json.key("keys");
    json.beginObject();
    json.key("keys");
    sets(keys.keys);
    json.key("complete");
    json.boolean(keys.complete());
    json.key("prime");
    names(keys.prime);
    if (steps != nullptr && steps->keys) {
      json.key("steps");
      json.beginArray();
      // keyFactTexts must give at least two sentences: facts[0] goes with the attributes in every
      // key and facts[1] with those in none, in the order of the two rules below.
      const std::vector<std::string> facts = keyFactTexts(spell, keys);
      // These two fixed steps come before the key proofs and share one loop body through pointers,
      // so their objects have the same shape.
      for (const auto& [name, set, fact] :
           {std::tuple{"inEveryKey", &keys.inEveryKey, &facts[0]},
            std::tuple{"inNoKey", &keys.inNoKey, &facts[1]}}) {
        rule(name);
        json.key("attributes");
        names(*set);
        text(*fact);
        json.endObject();
      }
      for (const design::KeyProof& proof : steps->keys->steps) {
        rule("key");
        json.key("key");
        names(proof.key);
        json.key("closure");
        names(proof.closure);
        json.key("without");
        json.beginArray();
        // Each entry pairs an attribute of the key with the closure recorded for it, and is
        // written as a small object.
        for (const auto& [attribute, closure] : proof.without) {
          json.beginObject();
          json.key("attribute");
          json.string(schema.name(attribute));
          json.key("closure");
          names(closure);
          json.endObject();
        }
        json.endArray();
        text(keyProofText(spell, proof));
        json.endObject();
      }
      json.endArray();
      stepsComplete(steps->keys->complete());
    }
    json.endObject();
  }

  void cover(const std::vector<Dependency>& cover) {
    json.key("cover");
    dependencies(cover);
    // The cover list is written on every call; only its steps depend on `steps`.
    if (steps == nullptr || !steps->cover) return;
    // The cover is a list; its steps sit beside it.
    json.key("coverSteps");
    json.beginObject();
    json.key("steps");
    json.beginArray();
    for (const design::CoverStep& step : steps->cover->steps) {
      // Each case opens the step object with rule() and writes its own members. The text() and
      // endObject() after the switch close it.
      switch (step.rule) {
        case design::CoverStep::Rule::kSplit:
          rule("split");
          json.key("dependency");
          dependency(step.dependency);
          json.key("into");
          dependencies(step.into);
          break;
        case design::CoverStep::Rule::kExtraneous:
          rule("extraneous");
          json.key("dependency");
          dependency(step.dependency);
          json.key("attribute");
          json.string(schema.name(step.attribute));
          json.key("closure");
          names(step.closure);
          break;
        case design::CoverStep::Rule::kRedundant:
          rule("redundant");
          json.key("dependency");
          dependency(step.dependency);
          json.key("closure");
          names(step.closure);
          // "duplicate" appears only when true, never as false.
          if (step.duplicate) {
            json.key("duplicate");
            json.boolean(true);
          }
          break;
      }
      text(coverStepText(spell, step));
      json.endObject();
    }
    json.endArray();
    stepsComplete(steps->cover->complete());
    // What a worked solution says instead of moves.
    if (steps->cover->steps.empty()) text(coverAlreadyMinimalText());
    json.endObject();
  }

  void normalForm(const design::NormalFormResult& result,
                  const std::vector<std::optional<ShownWitness>>* shown) {
    json.beginObject();
    json.key("attributes");
    names(result.attributes);
    json.key("decided");
    // "decided" comes before "form". An undecided result closes after its reason, with no form,
    // keys, cover or violations.
    json.boolean(!result.undecided);
    if (result.undecided) {
      json.key("reason");
      json.string(stopText(*result.undecided));
      json.endObject();
      return;
    }
    json.key("form");
    json.string(design::formName(result.form));
    // Brief output drops keys, cover and their completeness flags, but keeps form and violations.
    if (!brief) {
      json.key("keys");
      sets(result.keys.keys);
      // Only where the form was decided without every key.
      if (!result.keys.complete()) {
        json.key("keysComplete");
        json.boolean(false);
      }
      // Only where the form was decided from evidence, the cover empty.
      if (result.coverStopped) {
        json.key("coverComplete");
        json.boolean(false);
      }
      json.key("cover");
      dependencies(result.cover);
    }
    json.key("violations");
    json.beginArray();
    for (const design::Violation& violation : result.violations) {
      json.beginObject();
      sides(violation.dependency);
      kind(violation.multivalued);
      json.key("violates");
      json.beginArray();
      for (const design::NormalFormName form : violation.violates) {
        json.string(design::formName(form));
      }
      json.endArray();
      // The reason object comes only with steps. Its sentence is its last member, as in a step.
      if (steps != nullptr) {
        const design::ViolationReason& reason = violation.reason;
        json.key("reason");
        json.beginObject();
        json.key("leftClosure");
        names(reason.leftClosure);
        json.key("rightPrime");
        json.boolean(reason.rightPrime);
        json.key("partOfKey");
        // "partOfKey" is always present, as null when the reason has no part of a key.
        if (reason.partOfKey) {
          names(*reason.partOfKey);
        } else {
          json.null();
        }
        text(violationReasonText(spell, violation));
        json.endObject();
      }
      // Gets the violation's position by pointer difference, which works because `violation`
      // refers into result.violations. The position matches the violation to its witness. Example:
      // the third violation gives v = 2 and uses (*shown)[2]; a shorter witness list simply writes
      // no witness.
      const std::size_t v =
          static_cast<std::size_t>(&violation - result.violations.data());
      if (shown != nullptr && v < shown->size()) {
        witnessObject(violation.multivalued
                          ? WitnessKind::kMultivaluedRedundancy
                          : WitnessKind::kRedundancy,
                      (*shown)[v]);
      }
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }

  void normalForms(const design::NormalForms& forms) {
    json.key("normalForms");
    json.beginObject();
    json.key("schema");
    // The witnesses of the schema, then of each table.
    const auto shown = [&](std::size_t r) {
      return witnesses != nullptr && r < witnesses->normalForms.size()
                 ? &witnesses->normalForms[r]
                 : nullptr;
    };
    normalForm(forms.schema, shown(0));
    json.key("tables");
    json.beginArray();
    for (std::size_t t = 0; t < forms.tables.size(); ++t) {
      normalForm(forms.tables[t], shown(t + 1));
    }
    json.endArray();
    json.endObject();
  }

  // The rows of every cell, or past a size the changed cells alone.
  void tableau(const design::ChaseResult& result) {
    // The compact form writes only the tableau's shape, the changed cells and the distinguished
    // rows. The shape is one row per table and one column per attribute.
    if (!result.compact) {
      json.key("tableau");
      rows(result.tableau);
      return;
    }
    json.key("compactTableau");
    json.beginObject();
    json.key("rows");
    json.number(static_cast<long long>(schema.tables().size()));
    json.key("columns");
    json.number(schema.attributeCount());
    json.key("changed");
    json.beginArray();
    for (const design::ChangedCell& changed : result.changed) {
      json.beginObject();
      json.key("row");
      json.number(changed.row);
      json.key("column");
      json.string(schema.name(changed.column));
      json.key("symbol");
      json.string(chaseCell(changed.symbol));
      json.endObject();
    }
    json.endArray();
    json.key("distinguishedRows");
    json.beginArray();
    for (const int row : result.distinguishedRows) json.number(row);
    json.endArray();
    json.endObject();
  }

  void rows(const std::vector<std::vector<int>>& tableau) {
    json.beginArray();
    for (const std::vector<int>& row : tableau) {
      json.beginArray();
      for (const int symbol : row) json.string(chaseCell(symbol));
      json.endArray();
    }
    json.endArray();
  }

  void lossless(const design::ChaseResult& result) {
    json.key("lossless");
    json.beginObject();
    // Without MVDs in the schema, "decided" and "reason" are left out and only "lossless" and the
    // tableau are written.
    if (schema.hasMultivalued()) {
      json.key("decided");
      json.boolean(!result.undecided);
      if (result.undecided) {
        json.key("reason");
        json.string(stopText(*result.undecided));
      }
    }
    json.key("lossless");
    json.boolean(result.lossless);
    tableau(result);
    if (steps != nullptr && steps->lossless) {
      const design::ChaseSteps& chase = *steps->lossless;
      json.key("initial");
      rows(chase.initial);
      json.key("steps");
      json.beginArray();
      for (const design::ChaseStep& step : chase.moves.steps) {
        rule("equate");
        json.key("dependency");
        // A step's dependency is an index into the chase's own list, chase.dependencies, not into
        // schema.dependencies().
        dependency(
            chase.dependencies[static_cast<std::size_t>(step.dependency)]);
        json.key("rows");
        json.beginArray();
        // The two rows the step equates are written as a two-element array.
        json.number(step.rows.first);
        json.number(step.rows.second);
        json.endArray();
        json.key("column");
        json.string(schema.name(step.column));
        json.key("from");
        json.string(chaseCell(step.from));
        json.key("to");
        json.string(chaseCell(step.to));
        text(chaseStepText(spell, chase.dependencies, step));
        json.endObject();
      }
      json.endArray();
      stepsComplete(chase.moves.complete());
      // With no moves, a sentence follows stepsComplete in place of steps to read.
      if (chase.moves.steps.empty()) text(chaseWithoutStepsText());
    }
    if (witnesses != nullptr && witnesses->lossless) {
      // A lossy-join witness is about no single dependency, hence the null.
      witnessObject(WitnessKind::kLossyJoin, *witnesses->lossless, nullptr);
    }
    json.endObject();
  }

  void preservation(
      const std::vector<design::DependencyPreservation>& results) {
    const bool all = allPreserved(results);
    json.key("preservation");
    json.beginObject();
    json.key("preserved");
    json.boolean(all);
    // Only where the passes of some dependencies are left out.
    if (!brief && tracedCount(results) < results.size()) {
      json.key("passesComplete");
      json.boolean(false);
    }
    json.key("dependencies");
    json.beginArray();
    for (std::size_t i = 0; i < results.size(); ++i) {
      const design::DependencyPreservation& result = results[i];
      json.beginObject();
      // results[i] is paired with schema.dependencies()[i], so the results must follow input order
      // and be no more numerous than the FDs.
      sides(schema.dependencies()[i]);
      json.key("preserved");
      json.boolean(result.preserved);
      // Called on both paths just before the object closes, so the witness is always the
      // dependency's last member.
      const auto lostWitness = [&] {
        if (witnesses != nullptr && i < witnesses->preservation.size()) {
          witnessObject(WitnessKind::kLost, witnesses->preservation[i]);
        }
      };
      // Brief output, or a dependency whose passes were not traced, gets only "missing" and, when
      // lost and steps are asked for, "why". The traced path adds "reached" and the per-pass
      // steps.
      if (brief || !result.traced) {
        json.key("missing");
        names(result.missing);
        if (steps != nullptr && !result.preserved) {
          json.key("why");
          json.string(lostText(spell, result));
        }
        lostWitness();
        json.endObject();
        continue;
      }
      json.key("reached");
      names(result.reached);
      json.key("missing");
      names(result.missing);
      if (steps != nullptr && !result.preserved) {
        json.key("why");
        json.string(lostText(spell, result));
      }
      json.key("steps");
      json.beginArray();
      for (const design::PreservationStep& step : result.steps) {
        json.beginObject();
        json.key("pass");
        json.number(step.pass);
        json.key("table");
        json.number(step.table);
        json.key("added");
        names(step.added);
        json.endObject();
      }
      json.endArray();
      lostWitness();
      json.endObject();
    }
    json.endArray();
    // The closing sentence appears only when every dependency is preserved.
    if (all) text(everyDependencyPreservedText());
    json.endObject();
  }

  void synthesis(const SynthesisAnswer& answer) {
    const bool preserved = allPreserved(answer.preservation);
    json.key("synthesis");
    json.beginObject();
    json.key("method");
    json.string(design::formName(answer.method));
    json.key("tables");
    sets(answer.tables);
    json.key("lossless");
    json.boolean(answer.lossless);
    json.key("preserved");
    json.boolean(preserved);
    json.key("lost");
    json.beginArray();
    // Lists the FDs whose entry failed, matched to schema.dependencies() by the same index.
    for (std::size_t i = 0; i < answer.preservation.size(); ++i) {
      if (!answer.preservation[i].preserved) {
        dependency(schema.dependencies()[i]);
      }
    }
    json.endArray();
    json.key("file");
    json.string(answer.file);
    if (steps != nullptr && steps->synthesis) {
      synthesisSteps(*steps->synthesis, answer.method);
    }
    json.endObject();
  }

  // The steps in the order of synthesisStepTexts, after the cover.
  void synthesisSteps(const design::SynthesisSteps& made,
                      design::NormalFormName method) {
    // `texts` must hold one sentence per made table, per split node, per removal and per key step,
    // in that order. closeStep takes them with next++ in exactly the order the loops below run.
    // The cover step's sentence comes from synthesisCoverText instead.
    const std::vector<std::string> texts =
        synthesisStepTexts(spell, method, made);
    std::size_t next = 0;
    const auto closeStep = [&] {
      text(texts[next++]);
      json.endObject();
    };
    json.key("steps");
    json.beginArray();
    rule("cover");
    json.key("cover");
    dependencies(made.cover);
    text(synthesisCoverText(spell, made.cover));
    json.endObject();
    for (const Dependency& table : made.made) {
      rule("table");
      sides(table);
      json.key("table");
      // A table made from a dependency holds both its sides, for example A -> BC gives the table
      // ABC.
      names(table.left | table.right);
      closeStep();
    }
    for (std::size_t n = 0; n < made.splits.size(); ++n) {
      const design::SynthesisSteps::Split& split = made.splits[n];
      // A node with a violation is split into the nodes `first` and `second`; a node without one
      // is a leaf.
      rule(split.violation ? "split" : "leaf");
      json.key("node");
      // The node number is the node's position in `splits`, which is what `children` refers to.
      json.number(static_cast<int>(n));
      json.key("table");
      names(split.table);
      if (split.violation) {
        json.key("dependency");
        json.beginObject();
        sides(*split.violation);
        json.key("kind");
        // Unlike kind(), this writes the kind even when the schema has no MVDs.
        json.string(split.multivalued ? "mvd" : "fd");
        json.endObject();
        if (split.byPairs) {
          json.key("byPairs");
          json.boolean(true);
        }
        json.key("children");
        json.beginArray();
        json.number(split.first);
        json.number(split.second);
        json.endArray();
      }
      closeStep();
    }
    for (const auto& [table, other] : made.removed) {
      rule("removed");
      json.key("table");
      names(table);
      json.key("inside");
      names(other);
      closeStep();
    }
    // The step for a key that was added appears only when one was.
    if (made.keyAdded) {
      rule("keyAdded");
      json.key("key");
      names(*made.keyAdded);
      closeStep();
    }
    // The "keyHeld" step names the table that already holds a key, when there is one.
    if (made.keyHeldBy) {
      rule("keyHeld");
      json.key("table");
      names(*made.keyHeldBy);
      closeStep();
    }
    json.endArray();
  }

  void equivalent(const std::vector<design::ImplicationWitness>& witnesses,
                  bool ok) {
    json.key("equivalent");
    json.beginObject();
    json.key("equivalent");
    json.boolean(ok);
    json.key("witnesses");
    json.beginArray();
    for (std::size_t i = 0; i < witnesses.size(); ++i) {
      const design::ImplicationWitness& w = witnesses[i];
      json.beginObject();
      json.key("dependency");
      // The parameter `witnesses` hides the member, hence this->witnesses below. The i-th
      // implication is matched to the i-th shown witness.
      dependency(dependencyOf(schema, w.from, w.index));
      json.key("from");
      json.number(static_cast<int>(w.from));
      if (this->witnesses != nullptr &&
          i < this->witnesses->equivalent.size()) {
        const ShownWitness& shown = this->witnesses->equivalent[i];
        witnessMembers(WitnessKind::kNotImplied, shown.rows, shown.dependency);
      }
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }

  void checkCover(const std::vector<design::CoverFailure>& failures, bool ok) {
    json.key("checkCover");
    json.beginObject();
    json.key("ok");
    json.boolean(ok);
    json.key("failures");
    json.beginArray();
    for (std::size_t f = 0; f < failures.size(); ++f) {
      const design::CoverFailure& failure = failures[f];
      json.beginObject();
      json.key("property");
      json.string(design::propertyName(failure.property));
      json.key("witness");
      json.beginObject();
      json.key("dependency");
      dependency(dependencyOf(schema, failure.from, failure.index));
      // An equivalence failure is identified by which side it comes from; every other property by
      // the dependency's index.
      if (failure.property == design::CoverProperty::kEquivalent) {
        json.key("from");
        json.number(static_cast<int>(failure.from));
      } else {
        json.key("index");
        json.number(failure.index);
      }
      // A negative attribute means the failure concerns no single attribute, and the member is
      // left out.
      if (failure.attribute >= 0) {
        json.key("attribute");
        json.string(schema.name(failure.attribute));
      }
      // Witnesses here are optional per failure, so both the range and the entry itself are
      // tested.
      if (witnesses != nullptr && f < witnesses->checkCover.size() &&
          witnesses->checkCover[f]) {
        const ShownWitness& shown = *witnesses->checkCover[f];
        witnessMembers(WitnessKind::kNotImplied, shown.rows, shown.dependency);
      }
      json.endObject();
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }

  void checkDecomposition(const design::DecompositionCheck& check, bool ok) {
    json.key("checkDecomposition");
    json.beginObject();
    json.key("ok");
    json.boolean(ok);
    json.key("failures");
    json.beginArray();
    for (std::size_t f = 0; f < check.failures.size(); ++f) {
      const design::DecompositionFailure& failure = check.failures[f];
      json.beginObject();
      json.key("property");
      json.string(design::propertyName(failure.property));
      json.key("witness");
      json.beginObject();
      // The rows of data, where the failure has them, after its own members.
      const std::optional<ShownWitness>* shown =
          witnesses != nullptr && f < witnesses->checkDecomposition.size()
              ? &witnesses->checkDecomposition[f]
              : nullptr;
      // Writes the rows of data, when this failure has them, after the members the switch writes.
      const auto rowsOf = [&](WitnessKind kind) {
        if (shown != nullptr && *shown) {
          witnessMembers(kind, (*shown)->rows, (*shown)->dependency);
        }
      };
      // A lossless failure writes the chase tableau and the lossy-join rows. A preserving failure
      // writes the dependency, its index and what is missing. A normal-form failure writes the
      // table's number and attributes and the dependency that breaks the form.
      switch (failure.property) {
        case design::DecompositionProperty::kLossless:
          tableau(check.chase);
          if (witnesses != nullptr && witnesses->checkDecompositionLossless) {
            witnessMembers(WitnessKind::kLossyJoin,
                           *witnesses->checkDecompositionLossless, {});
          }
          break;
        case design::DecompositionProperty::kPreserving:
          json.key("dependency");
          dependency(failure.dependency);
          json.key("index");
          json.number(failure.index);
          json.key("missing");
          names(failure.missing);
          rowsOf(WitnessKind::kLost);
          break;
        case design::DecompositionProperty::k3nf:
        case design::DecompositionProperty::kBcnf:
        case design::DecompositionProperty::k4nf:
          json.key("table");
          json.number(failure.table);
          json.key("attributes");
          // failure.table must be a valid index into schema.tables().
          names(schema.tables()[failure.table]);
          json.key("dependency");
          dependencyOfKind(failure.dependency, failure.multivalued);
          rowsOf(WitnessKind::kRedundancy);
          break;
      }
      json.endObject();
      json.endObject();
    }
    json.endArray();
    json.endObject();
  }

  void armstrong(const design::ArmstrongRelation& relation) {
    json.key("armstrong");
    json.beginObject();
    // An Armstrong relation is about no single dependency, so its sentence is built from an empty
    // Dependency.
    witnessMembers(WitnessKind::kArmstrong, relation.relation, {});
    json.key("lowerBound");
    json.number(relation.lowerBound);
    json.endObject();
  }

  void checkData(const CheckDataAnswer& answer, bool ok) {
    const notation::DataTable& table = answer.table;
    json.key("checkData");
    json.beginObject();
    json.key("ok");
    json.boolean(ok);
    json.key("rows");
    json.number(static_cast<long long>(table.data.rowCount));
    json.key("columns");
    json.strings(table.columns);
    json.key("read");
    json.string(dataReadingText(answer.table));
    json.key("emptyCells");
    json.string(emptyCellsName(answer.nullDistinct));
    json.key("dependencies");
    json.beginArray();
    for (const DataDependencyAnswer& checked : answer.dependencies) {
      const Dependency& shown = checked.multivalued
                                    ? schema.multivalued()[checked.index]
                                    : schema.dependencies()[checked.index];
      json.beginObject();
      sides(shown);
      json.key("kind");
      json.string(checked.multivalued ? "mvd" : "fd");
      json.key("index");
      json.number(checked.index);
      json.key("holds");
      json.boolean(checked.result.holds);
      json.key("rows");
      json.beginArray();
      for (const std::size_t r : checked.result.rows) {
        // Row numbers are written counting from 1: stored index 0 is written as 1.
        json.number(static_cast<long long>(r + 1));
      }
      json.endArray();
      // Only a dependency that fails gets rows of data.
      if (!checked.result.holds) dataWitness(answer, checked);
      json.endObject();
    }
    json.endArray();
    // The keys found in the data come after the dependencies, in the same checkData object.
    writeDataKeys(json, answer.keys, table.columns);
    json.endObject();
  }

  // The rows that break `checked`, as values, with an MVD's missing row.
  void dataWitness(const CheckDataAnswer& answer,
                   const DataDependencyAnswer& checked) {
    const notation::DataTable& table = answer.table;
    // shownColumns are indexes into table.columns; each cell is read by column and row with
    // table.cell.
    const std::vector<int>& columns = checked.shownColumns;
    json.key("witness");
    json.beginObject();
    json.key("columns");
    json.beginArray();
    for (const int c : columns) json.string(table.columns[c]);
    json.endArray();
    json.key("rows");
    json.beginArray();
    for (const std::size_t r : checked.result.rows) {
      json.beginArray();
      for (const int c : columns) {
        json.string(table.cell(c, r));
      }
      json.endArray();
    }
    json.endArray();
    // missingRow has one entry per shown column, each turned into text through table.value with
    // that column. An empty missingRow means the member is left out.
    if (!checked.result.missingRow.empty()) {
      json.key("missingRow");
      json.beginArray();
      for (std::size_t k = 0; k < columns.size(); ++k) {
        json.string(table.value(columns[k], checked.result.missingRow[k]));
      }
      json.endArray();
    }
    json.key("text");
    json.string(dataFailureText(spell, checked));
    json.endObject();
  }

  void convert(const ConvertAnswer& answer) {
    json.key("convert");
    json.beginObject();
    json.key("to");
    json.string(answer.exercise ? "exercise" : "strict");
    json.key("text");
    json.string(answer.text);
    json.endObject();
  }

 private:
  const design::Schema& schema;
  bool brief;
  const AnswerSteps* steps;
  const AnswerWitnesses* witnesses;
  // Names as they are, for the sentences of JSON strings.
  PlainSpelling spell;
};

}  // namespace

// `names` is indexed by column id, so every id in a key must be below names.size().
void writeDataKeys(JsonStream& json, const design::DataKeys& keys,
                   const std::vector<std::string>& names) {
  json.key("keys");
  json.beginArray();
  for (const design::AttributeSet& key : keys.keys) {
    json.beginArray();
    for (const int c : key.ids()) json.string(names[c]);
    json.endArray();
  }
  json.endArray();
  json.key("keysComplete");
  // "keysComplete" is the negation of `stop`. When the search stopped, its reason follows.
  json.boolean(!keys.stop);
  if (keys.stop) {
    json.key("keysStopped");
    json.string(stopText(*keys.stop));
  }
  json.key("duplicateRows");
  // "duplicateRows" is always present. It holds the two duplicate rows counting from 1 (stored 0
  // and 4 are written as 1 and 5), or is null.
  if (keys.duplicate) {
    json.beginObject();
    json.key("rows");
    json.beginArray();
    json.number(static_cast<long long>(keys.duplicate->first + 1));
    json.number(static_cast<long long>(keys.duplicate->second + 1));
    json.endArray();
    json.key("text");
    json.string(
        duplicateRowsText(keys.duplicate->first, keys.duplicate->second));
    json.endObject();
  } else {
    json.null();
  }
}

void writeJson(std::ostream& out, const Answers& answers) {
  {
    Writer writer(out, answers.schema, answers.brief,
                  answers.steps ? &*answers.steps : nullptr,
                  answers.witnesses ? &*answers.witnesses : nullptr);
    writer.json.beginObject();
    // The summary members come first, before any part the answers hold.
    writer.summary(answers, warningTexts(answers, asIs));
    forEachPart(answers, writer);
    writer.json.endObject();
  }
  out << '\n';
}

}  // namespace fdtools::report
