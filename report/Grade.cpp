/*
 * Grades students' answer sheets against one exercise and scores them. grade reads the exercise
 * and its "# points:" lines, then adds the request's points after them, so a request entry
 * overrides an exercise entry of the same name. A Grader holds the exercise's schema, audit and
 * spelling, and it is shared by every sheet. Each sheet section is given a canonical question
 * name, and repeats are skipped. A section that cannot be read fails every criterion of its kind;
 * the others are graded by kind. Questions are then sorted by rank, each answer gets every
 * question asked (missing ones as "not answered"), and PointRules turns the criteria into points.
 */
#include "report/Grade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "design/Audit.h"
#include "design/Checks.h"
#include "design/Grading.h"
#include "frame/TextUtil.h"
#include "notation/AnswerSheet.h"
#include "notation/ExerciseFormat.h"
#include "notation/InputFormat.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

using design::AttributeSet;
using design::Dependency;
using design::NormalFormName;
using Kind = notation::AnswerSection::Kind;

// Listed in the order a cover question's criteria appear. Each must equal design::propertyName of
// its CoverProperty, because cover() matches failures to criteria by that string.
const char* const kCoverCriteria[] = {"equivalent", "single-right-side",
                                      "no-extraneous-attribute",
                                      "no-redundant-dependency"};

// Lowers byte by byte in the ASCII manner. The cast to unsigned char keeps bytes above 127 from
// reaching tolower as negative values.
std::string lowered(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// The kind of question `question` names ("closure AB" is a closure).
std::optional<Kind> kindOf(const std::string& question) {
  // find returns npos when there is no space, and substr then takes the whole text. So "Closure
  // AB" gives "closure", a bare "keys" gives "keys", and an empty question gives "", which names
  // no kind.
  const std::string word = lowered(question.substr(0, question.find(' ')));
  if (word == "keys") return Kind::kKeys;
  if (word == "closure") return Kind::kClosure;
  if (word == "cover") return Kind::kCover;
  if (word == "form") return Kind::kForm;
  if (word == "decomposition") return Kind::kDecomposition;
  return std::nullopt;
}

// Case-insensitive. Question names such as "keys" or "form" are not criteria here, so a points
// entry named "form" is read as a question, not as a criterion.
bool isCriterionName(const std::string& name) {
  const std::string low = lowered(name);
  for (const char* criterion : kCoverCriteria) {
    if (low == criterion) return true;
  }
  return low == "lossless" || low == "preserving" || low == "3nf" ||
         low == "bcnf" || low == "4nf";
}

// The criteria of a question of `kind`, each named as the JSON names it.
std::vector<std::string> criteriaOf(Kind kind, const Request& request) {
  // The names returned here are the criteria every graded, failed or unanswered question of this
  // kind carries. PointRules divides a question's points among them, so their count sets each
  // one's share.
  switch (kind) {
    case Kind::kKeys:
      return {"keys"};
    case Kind::kClosure:
      return {"closure"};
    case Kind::kForm:
      return {"form"};
    case Kind::kCover: {
      std::vector<std::string> names;
      for (const char* name : kCoverCriteria) {
        // With request.canonical set, the single-right-side criterion is left out, so a cover
        // question has three criteria instead of four.
        if (request.canonical && std::string(name) == "single-right-side") {
          continue;
        }
        names.emplace_back(name);
      }
      return names;
    }
    case Kind::kDecomposition:
      // The third criterion is the normal form the request asks of the tables, 3NF when it names
      // none. Its name must match what design::propertyName gives for that failure.
      return {"lossless", "preserving",
              design::formName(
                  request.form.value_or(NormalFormName::k3nf))};
  }
  return {};
}

// The order questions are listed in: by kind, then as first met.
int rankOf(const std::string& question) {
  // Lower ranks sort first, and grade's stable sort keeps first-met order among equal ranks. A
  // question with no known kind ranks 9, after every other.
  const std::optional<Kind> kind = kindOf(question);
  if (!kind) return 9;
  // A question about one table's form ("form R1") gets the fixed rank 4 instead of the plain
  // "form" question's rank.
  if (*kind == Kind::kForm && question != "form") return 4;
  return static_cast<int>(*kind) + (*kind == Kind::kDecomposition ? 1 : 0);
}

// Names as a sheet or a --points entry writes them, read as the exercise
// was: a set of its attributes, or the first name it lacks in `unknown`.
std::optional<AttributeSet> setOf(const design::Schema& schema,
                                  const std::vector<std::string>& names,
                                  std::string& unknown) {
  // The set is sized to the schema. The first name the schema lacks stops the reading, is stored
  // in `unknown`, and no set is returned. An empty list gives the empty set.
  AttributeSet set(schema.attributeCount());
  for (const std::string& name : names) {
    const int id = schema.idOf(name);
    if (id < 0) {
      unknown = name;
      return std::nullopt;
    }
    set.insert(id);
  }
  return set;
}

// The names of `set` run together as one side of the exercise: "AB" for
// letters, "Student,Course" for words.
std::string sideText(const design::Schema& schema, const AttributeSet& set,
                     bool letters) {
  std::string text;
  // Names come out in attribute-id order, not in the order the sheet wrote them. So "closure BA"
  // and "closure AB" become the same question text, and duplicates are found by that text.
  for (int id = set.first(); id >= 0; id = set.next(id)) {
    if (!text.empty() && !letters) text += ',';
    text += schema.name(id);
  }
  return text;
}

// The rows of `witness` as one line: "rows over (A,B,C): (a1,b1,c1) and
// (a1,b2,c2)", with the row a lossy join adds.
std::string rowsText(const design::Schema& schema,
                     const design::Witness& witness) {
  // Each value is spelled through witnessValue with its column's name, so a cell reads the same
  // here as in the structured rows built by rowsOf.
  const auto row = [&](const std::vector<int>& values) {
    std::string text = "(";
    for (std::size_t c = 0; c < values.size(); ++c) {
      if (c > 0) text += ",";
      text += witnessValue(schema.name(witness.columns[c]), values[c]);
    }
    return text + ")";
  };
  std::string text = "rows over (";
  for (std::size_t c = 0; c < witness.columns.size(); ++c) {
    if (c > 0) text += ",";
    text += schema.name(witness.columns[c]);
  }
  text += "):";
  std::vector<std::string> rows;
  for (const std::vector<int>& values : witness.rows) {
    rows.push_back(row(values));
  }
  text += " " + listedInWords(rows);
  // Only a lossy-join witness carries a joined row. For the other witnesses the sentence ends
  // after the listed rows.
  if (!witness.joinedRow.empty()) {
    text += "; the join adds " + row(witness.joinedRow);
  }
  return text;
}

// Builds the same rows as rowsText, but as columns and cells for structured output. joinedRow is
// always assigned and stays empty when the witness has none.
GradedCriterion::Rows rowsOf(const design::Schema& schema,
                             const design::Witness& witness) {
  GradedCriterion::Rows rows;
  for (const int column : witness.columns) {
    rows.columns.push_back(schema.name(column));
  }
  const auto values = [&](const std::vector<int>& row) {
    std::vector<std::string> text;
    for (std::size_t c = 0; c < row.size(); ++c) {
      text.push_back(witnessValue(rows.columns[c], row[c]));
    }
    return text;
  };
  for (const std::vector<int>& row : witness.rows) {
    rows.rows.push_back(values(row));
  }
  rows.joinedRow = values(witness.joinedRow);
  return rows;
}

// A failed criterion whose feedback is `fact`.
GradedCriterion failed(const std::string& name, std::string fact) {
  // Only name and feedback are set. Passing state and points are left at GradedCriterion's
  // defaults until PointRules fills the points.
  GradedCriterion criterion;
  criterion.name = name;
  criterion.feedback = std::move(fact);
  return criterion;
}

GradedCriterion passed(const std::string& name) {
  GradedCriterion criterion;
  criterion.name = name;
  criterion.passed = true;
  return criterion;
}

// Appends two parts to the feedback: the witness sentence for `kind` and `dependency`, then the
// rows spelled out. It also stores the same rows in structured form, so text and data never
// disagree.
void show(GradedCriterion& criterion, const design::Schema& schema,
          const Spelling& spell, WitnessKind kind, const Dependency& dependency,
          design::Witness witness) {
  criterion.feedback += "; " + witnessText(spell, kind, dependency) + "; " +
                        rowsText(schema, witness);
  criterion.witness = rowsOf(schema, witness);
}

// Joins sentences with "; ", so {"a", "b"} gives "a; b" and an empty list gives "".
std::string joined(const std::vector<std::string>& sentences) {
  std::string text;
  for (const std::string& sentence : sentences) {
    if (!text.empty()) text += "; ";
    text += sentence;
  }
  return text;
}

// What grading one exercise needs, computed once for every sheet.
class Grader {
 public:
  // Members are built in declaration order. schema_ must come before audit_ and spell_, which are
  // constructed from it, so the fields must keep that order.
  Grader(const notation::ParsedInput& input, const Request& request)
      : input_(input),
        request_(request),
        schema_(input.tables, input.dependencies, {}, input.relationNames),
        audit_(schema_, request.maxKeys),
        spell_(schema_) {}

  const design::Schema& schema() const { return schema_; }

  // The question a sheet's section answers, as every sheet names it; or
  // the error that keeps it from being one.
  std::optional<std::string> questionOf(const notation::AnswerSection& section,
                                        std::string& error) {
    // A section that failed to read keeps its own question text. Its error is reported by grade
    // from section.error.
    if (section.error) return section.question;
    // A closure question is renamed from the attribute set it asks about, so "closure B,A" and
    // "closure AB" on two sheets are graded as one question.
    if (section.kind == Kind::kClosure) {
      std::string unknown;
      const auto of = setOf(schema_, section.of, unknown);
      if (!of) {
        error = unknown + " is not an attribute of " + relation();
        return section.question;
      }
      return "closure " + sideText(schema_, *of, input_.lettersAsNames);
    }
    // A form question naming the exercise's own relation is the plain "form" question. A name that
    // is neither that relation nor one of its tables is an error, which keeps form() from looking
    // up a missing table.
    if (section.kind == Kind::kForm && !section.table.empty()) {
      if (section.table == input_.relationName) return "form";
      if (tableIndex(section.table) < 0) {
        error = tablesText(section.table);
        return section.question;
      }
    }
    return section.question;
  }

  // The criteria of `section`, whose question is `question`.
  std::vector<GradedCriterion> grade(const notation::AnswerSection& section,
                                     const std::string& question,
                                     std::vector<std::string>& warnings) {
    switch (section.kind) {
      case Kind::kKeys:
        return {keys(section, warnings)};
      case Kind::kClosure:
        return {closure(section)};
      case Kind::kCover:
        return cover(section);
      case Kind::kForm:
        return {form(section, question)};
      case Kind::kDecomposition:
        return decomposition(section);
    }
    return {};
  }

  // Fills `section`'s error when one of its names is not an attribute.
  std::optional<std::string> unknownName(
      const notation::AnswerSection& section) const {
    // Names are checked in this order: keys, the claimed closure, the cover's sides, then the
    // tables. The first unknown one is reported, and only that one.
    std::vector<std::vector<std::string>> lists = section.keys;
    lists.push_back(section.closure);
    for (const auto& dependency : section.read.dependencies) {
      // Any multivalued dependency makes the whole section unreadable, before any name is checked.
      if (dependency.multivalued) {
        return "a multivalued dependency in a cover, which holds "
               "functional dependencies only";
      }
      lists.push_back(dependency.left);
      lists.push_back(dependency.right);
    }
    for (const auto& table : section.read.tables) lists.push_back(table);
    for (const auto& list : lists) {
      for (const std::string& name : list) {
        if (schema_.idOf(name) < 0) {
          return name + " is not an attribute of " + relation();
        }
      }
    }
    return std::nullopt;
  }

 private:
  std::string relation() const {
    // Used in feedback sentences. An exercise with no relation name is called "the exercise".
    return input_.relationName.empty() ? "the exercise" : input_.relationName;
  }

  // Linear search by exact name. Returns -1 when the exercise has no such table.
  int tableIndex(const std::string& name) const {
    for (std::size_t t = 0; t < input_.tableNames.size(); ++t) {
      if (input_.tableNames[t] == name) return static_cast<int>(t);
    }
    return -1;
  }

  std::string tablesText(const std::string& name) const {
    if (input_.tableNames.empty()) {
      return "the exercise has no tables, so no table " + name;
    }
    return "the exercise has no table " + name + " (its tables: " +
           listedInWords(input_.tableNames) + ")";
  }

  // Uses plain functional closure when the schema has no multivalued dependency. Otherwise it
  // takes the mixed closure, which needs the set's dependency basis.
  AttributeSet closureOf(const AttributeSet& set) {
    if (!schema_.hasMultivalued()) return audit_.closure(set);
    return audit_.mixed().closure(set, audit_.mixed().basis(set));
  }

  // Dereferences every set without a check. It relies on unknownName having rejected unknown names
  // before grade is called.
  std::vector<AttributeSet> sets(
      const std::vector<std::vector<std::string>>& lists) {
    std::vector<AttributeSet> result;
    std::string unknown;
    for (const auto& names : lists) result.push_back(*setOf(schema_, names, unknown));
    return result;
  }

  GradedCriterion keys(const notation::AnswerSection& section,
                       std::vector<std::string>& warnings) {
    const design::KeySet& keySet = audit_.keys();
    // When key listing hit its limit, grading still goes on, but keys the student names beyond
    // those found may be judged against an incomplete list. The warning says so.
    if (keySet.stop) {
      warnings.push_back("the keys of " + relation() +
                         " could not all be listed (" +
                         keyLimitText(*keySet.stop) +
                         "): keys missed are counted among those found");
    }
    const AttributeSet all = schema_.allAttributes();
    // gradeKeys is given the closure as a function, so it judges each claimed set the same way
    // whether or not the schema has multivalued dependencies.
    const design::KeysGrade graded = design::gradeKeys(
        [this](const AttributeSet& set) { return closureOf(set); }, all,
        keySet.keys, sets(section.keys));
    // The share is computed against the number of true keys found. It is kept as points below for
    // PointRules to scale.
    const double share = graded.share(keySet.keys.size());
    // Passing needs no wrong claim and no missed key. Repeats and non-minimal sets count as wrong
    // claims through their verdicts.
    if (graded.wrong == 0 && graded.missed.empty()) {
      return passed("keys");
    }
    std::vector<std::string> facts;
    std::optional<design::Witness> rows;
    for (const design::ClaimedKey& claim : graded.claimed) {
      using Verdict = design::ClaimedKey::Verdict;
      switch (claim.verdict) {
        case Verdict::kKey:
          break;
        case Verdict::kRepeated:
          facts.push_back(spell_.set(claim.set) + " is named twice");
          break;
        case Verdict::kNotMinimal:
          facts.push_back(spell_.set(claim.set) +
                          " is a superkey but not a key: " +
                          spell_.set(claim.keyInside) +
                          " inside it is already one");
          break;
        case Verdict::kNotSuperkey: {
          std::string fact = spell_.set(claim.set) +
                             " is not a key: its closure is " +
                             spell_.set(claim.closure) +
                             ", not every attribute";
          // Only the first set that is not a superkey gets example rows, and only without
          // multivalued dependencies, since the rows come from functional closure.
          if (!rows && !schema_.hasMultivalued()) {
            // The two rows agree on the set's closure and differ on everything outside it. They
            // satisfy every dependency yet are not told apart by the claimed set, so that set is
            // no key.
            rows = design::twoRowsAgreeingOn(all, claim.closure);
            fact += " (" + rowsText(schema_, *rows) + " agree on " +
                    spell_.set(claim.set) + " and differ on " +
                    spell_.set(all - claim.closure) + ")";
          }
          facts.push_back(std::move(fact));
          break;
        }
      }
    }
    std::vector<std::string> missed;
    for (const AttributeSet& key : graded.missed) {
      missed.push_back(spell_.set(key));
    }
    if (!missed.empty()) {
      facts.push_back((missed.size() == 1 ? "the key " : "the keys ") +
                      listedInWords(missed) +
                      (missed.size() == 1 ? " is missing" : " are missing"));
    }
    GradedCriterion criterion = failed("keys", joined(facts));
    if (rows) criterion.witness = rowsOf(schema_, *rows);
    // Partial credit; set as a share, turned into points by the caller.
    criterion.points = share;
    return criterion;
  }

  GradedCriterion closure(const notation::AnswerSection& section) {
    std::string unknown;
    // Both sets are dereferenced unchecked. questionOf has already rejected an unknown name in
    // `of`, and unknownName one in the claimed closure.
    const AttributeSet of = *setOf(schema_, section.of, unknown);
    const AttributeSet claimed = *setOf(schema_, section.closure, unknown);
    const AttributeSet truth = closureOf(of);
    const design::ClosureGrade graded = design::gradeClosure(truth, claimed);
    if (graded.right()) return passed("closure");
    std::string fact = "the closure of " + spell_.set(of) + " is " +
                       spell_.set(truth);
    std::optional<design::Witness> rows;
    if (!graded.missing.empty()) {
      fact += ": it misses " + spell_.set(graded.missing);
      if (!schema_.hasMultivalued()) {
        design::StepList<design::ClosureStep> steps;
        // Records each step of the functional closure computation. Any step whose added attributes
        // meet the missing ones names a dependency the student overlooked, listed in step order.
        audit_.index().closure(of, -1, &steps);
        std::vector<std::string> adding;
        for (const design::ClosureStep& step : steps.steps) {
          if (!(step.added & graded.missing).empty()) {
            adding.push_back(
                spell_.dependency(schema_.dependencies()[step.dependency]));
          }
        }
        if (!adding.empty()) {
          fact += ", which " + listedInWords(adding) +
                  (adding.size() == 1 ? " adds" : " add");
        }
      }
    }
    // When attributes are both missing and extra, the two sentences are joined with "; ";
    // otherwise the extra one follows a colon.
    if (!graded.extra.empty()) {
      fact += std::string(graded.missing.empty() ? ": " : "; ") +
              spell_.set(graded.extra) + " is not in it";
      if (!schema_.hasMultivalued()) {
        // The rows agree exactly on the true closure. So they keep every dependency, agree on
        // `of`, and differ on each extra attribute, which shows no extra attribute follows from
        // `of`.
        rows = design::twoRowsAgreeingOn(schema_.allAttributes(), truth);
        fact += " (" + rowsText(schema_, *rows) + " keep every dependency, " +
                "agree on " + spell_.set(of) + " and differ on " +
                spell_.set(graded.extra) + ")";
      }
    }
    GradedCriterion criterion = failed("closure", std::move(fact));
    if (rows) criterion.witness = rowsOf(schema_, *rows);
    return criterion;
  }

  std::vector<GradedCriterion> cover(const notation::AnswerSection& section) {
    std::vector<Dependency> claimed;
    std::string unknown;
    // Every name was checked by unknownName before grade runs, so each setOf here yields a set.
    for (const design::NamedDependency& named : section.read.dependencies) {
      claimed.push_back({*setOf(schema_, named.left, unknown),
                         *setOf(schema_, named.right, unknown)});
    }
    const int n = schema_.attributeCount();
    // Gives every failure of the claimed cover, each tagged with its property and its side. The
    // loop below sorts these failures into the criteria by property name.
    const std::vector<design::CoverFailure> failures = design::gradeCover(
        n, schema_.dependencies(), claimed, request_.canonical);
    // Closures under the exercise's dependencies and under the student's cover. They are used to
    // build counterexample rows and the extraneous-attribute sentence.
    design::ClosureIndex given(n, schema_.dependencies());
    design::ClosureIndex theirs(n, claimed);
    std::vector<GradedCriterion> criteria;
    for (const std::string& name : criteriaOf(Kind::kCover, request_)) {
      std::vector<std::string> facts;
      std::optional<Dependency> firstShown;
      std::optional<design::Witness> rows;
      for (const design::CoverFailure& f : failures) {
        if (name != design::propertyName(f.property)) continue;
        // An equivalence failure on the exercise's side is a given dependency the cover cannot
        // derive. On the other side it is a cover dependency the exercise cannot derive. `index`
        // points into the matching list.
        const bool fromGiven = f.from == design::FileSide::kFirst;
        const Dependency& d =
            fromGiven ? schema_.dependencies()[f.index] : claimed[f.index];
        switch (f.property) {
          case design::CoverProperty::kEquivalent:
            facts.push_back(
                fromGiven ? "the cover does not imply " +
                                spell_.dependency(d) + " of the exercise"
                          : spell_.dependency(d) +
                                " does not follow from the exercise's "
                                "dependencies");
            // Rows are built from the closure under the other side, so they satisfy that side but
            // break d. Only the first equivalence failure gets rows, and firstShown keeps its
            // dependency for the witness sentence.
            if (!rows) {
              rows = design::twoRowsAgreeingOn(
                  schema_.allAttributes(),
                  (fromGiven ? theirs : given).closure(d.left));
              firstShown = d;
            }
            break;
          case design::CoverProperty::kSingleRightSide:
            facts.push_back(spell_.dependency(d) +
                            " has more than one attribute on its right side");
            break;
          case design::CoverProperty::kNoExtraneousAttribute: {
            // Worked case: for AB -> C, with B extraneous, smaller is A. The sentence shows that
            // A+ under the student's cover already holds C.
            AttributeSet smaller = d.left;
            smaller.erase(f.attribute);
            facts.push_back(spell_.attribute(f.attribute) +
                            " is extraneous in " + spell_.dependency(d) +
                            ": " + spell_.set(smaller) + "+ = " +
                            spell_.set(theirs.closure(smaller)) +
                            " already holds " + spell_.set(d.right));
            break;
          }
          case design::CoverProperty::kNoRedundantDependency:
            // An attribute index of 0 or more marks one extraneous attribute on the right side. A
            // negative index marks the whole dependency as redundant.
            if (f.attribute >= 0) {
              facts.push_back(spell_.attribute(f.attribute) +
                              " is extraneous on the right of " +
                              spell_.dependency(d) +
                              ": the rest of the cover gives it");
            } else {
              facts.push_back(spell_.dependency(d) +
                              " is redundant: the rest of the cover gives " +
                              spell_.set(d.right) + " from " +
                              spell_.set(d.left));
            }
            break;
        }
      }
      // A criterion with no matching failure passes, so a cover with no failures passes all three
      // or four criteria.
      if (facts.empty()) {
        criteria.push_back(passed(name));
        continue;
      }
      GradedCriterion criterion = failed(name, joined(facts));
      if (rows) {
        show(criterion, schema_, spell_, WitnessKind::kNotImplied,
             *firstShown, std::move(*rows));
      }
      criteria.push_back(std::move(criterion));
    }
    return criteria;
  }

  GradedCriterion form(const notation::AnswerSection& section,
                       const std::string& question) {
    // The normal forms are computed once, on the first form question of any sheet, and then reused
    // by every later sheet.
    if (!forms_) forms_ = audit_.normalForms();
    // questionOf already made the relation's own name "form" and refused unknown tables. So any
    // other question names a table that tableIndex finds.
    const bool ofTable = question != "form";
    const int table = ofTable ? tableIndex(section.table) : -1;
    const design::NormalFormResult& result =
        ofTable ? forms_->tables[static_cast<std::size_t>(table)]
                : forms_->schema;
    const std::string name =
        ofTable ? section.table + " " + spell_.set(result.attributes)
                : relation();
    // An undecided form, where the audit stopped, fails the criterion with the reason instead of
    // guessing.
    if (result.undecided) {
      return failed("form", "cannot be graded: the form of " + name +
                                " could not be decided (" +
                                stopText(*result.undecided) + ")");
    }
    const NormalFormName truth = result.form;
    // Compares by the enum's order, from 1NF up to 4NF. Anything other than the first four strings
    // is taken as 4NF.
    const NormalFormName claimed =
        section.form == "1NF"   ? NormalFormName::k1nf
        : section.form == "2NF" ? NormalFormName::k2nf
        : section.form == "3NF" ? NormalFormName::k3nf
        : section.form == "BCNF" ? NormalFormName::kBcnf
                                 : NormalFormName::k4nf;
    // Without multivalued dependencies every relation in BCNF is in 4NF
    // too, so either is its highest form.
    const bool onlyFunctional = !schema_.hasMultivalued();
    if (claimed == truth ||
        (onlyFunctional && truth == NormalFormName::kBcnf &&
         claimed == NormalFormName::k4nf)) {
      return passed("form");
    }
    // The claim is too low. Example: the relation is in BCNF and the sheet says 3NF, so the
    // feedback states what BCNF guarantees.
    if (claimed < truth) {
      std::string fact = name + " is in " + design::formName(truth) +
                         ", a higher form than " + section.form;
      if (truth >= NormalFormName::kBcnf) {
        fact += ": every dependency that holds in it has a superkey on its "
                "left side";
      } else if (truth == NormalFormName::k3nf) {
        fact += ": every dependency that holds in it has a superkey on its "
                "left side or a prime attribute on its right";
      } else {
        fact += ": no attribute outside every key depends on part of a key";
      }
      return failed("form", std::move(fact));
    }
    // The violation that shows the claim wrong: one that breaks the form
    // just above the one the relation is in.
    const NormalFormName above = static_cast<NormalFormName>(
        static_cast<int>(truth) + 1);
    // The claim is too high, so the truth is below the claim and truth + 1 is still a form.
    // Example: in 2NF but claimed BCNF makes `above` 3NF, and the first violation breaking 3NF is
    // shown.
    const design::Violation* shown = nullptr;
    for (const design::Violation& violation : result.violations) {
      // When the relation is in BCNF and the form above is 4NF, a violation reported as breaking
      // BCNF is accepted too.
      if (violation.breaks(above) ||
          (above == NormalFormName::k4nf &&
           violation.breaks(NormalFormName::kBcnf))) {
        shown = &violation;
        break;
      }
    }
    std::string fact = name + " is not in " + section.form + ", only in " +
                       design::formName(truth);
    GradedCriterion criterion = failed("form", "");
    if (shown != nullptr) {
      fact += ": " + spell_.dependency(shown->dependency, shown->multivalued) +
              " breaks " + design::formName(above) + " (" +
              violationReasonText(spell_, *shown) + ")";
      criterion.feedback = std::move(fact);
      // Rows are only shown without multivalued dependencies. They agree on the closure of the
      // violating left side within the table, showing the redundancy the dependency causes.
      if (onlyFunctional) {
        show(criterion, schema_, spell_, WitnessKind::kRedundancy,
             shown->dependency,
             design::twoRowsAgreeingOn(
                 result.attributes,
                 audit_.closure(shown->dependency.left) & result.attributes));
      }
      return criterion;
    }
    criterion.feedback = std::move(fact);
    return criterion;
  }

  std::vector<GradedCriterion> decomposition(
      const notation::AnswerSection& section) {
    // The submitted tables are checked with the exercise's dependencies and attribute names. A
    // fresh Audit is built per sheet, since each sheet brings its own tables.
    const design::Schema tables(section.read.tables, input_.dependencies, {},
                                schema_.names());
    design::Audit audit(tables, request_.maxKeys);
    const std::optional<NormalFormName> form =
        request_.form.value_or(NormalFormName::k3nf);
    Answers answers;
    // The check is stored in an Answers so that witnessesOf can build its counterexamples as it
    // does for any pipeline answer.
    answers.checkDecomposition = design::checkDecomposition(audit, form);
    const design::DecompositionCheck& check = *answers.checkDecomposition;
    const std::vector<std::string> names = criteriaOf(Kind::kDecomposition,
                                                      request_);
    // When the check could not be decided, every criterion fails with the reason, so none earns
    // points by default.
    if (check.undecided) {
      std::vector<GradedCriterion> criteria;
      for (const std::string& name : names) {
        criteria.push_back(failed(
            name, "cannot be graded: " + stopText(*check.undecided)));
      }
      return criteria;
    }
    const AnswerWitnesses witnesses = witnessesOf(audit, answers);
    const PlainSpelling spell(tables);
    // Example: an unnamed third table over A, B, C is labelled "table 3" followed by its
    // attributes. A named table uses its own name.
    const auto label = [&](int t) {
      const auto at = static_cast<std::size_t>(t);
      const std::string name = at < section.read.tableNames.size() &&
                                       !section.read.tableNames[at].empty()
                                   ? section.read.tableNames[at]
                                   : "table " + std::to_string(t + 1);
      return name + " " + spell.set(tables.tables()[at]);
    };
    std::vector<GradedCriterion> criteria;
    // Each criterion starts passed, gathers the failures whose property name matches it, and turns
    // failed only when some fact was found.
    for (const std::string& name : names) {
      GradedCriterion criterion = passed(name);
      std::vector<std::string> facts;
      for (std::size_t f = 0; f < check.failures.size(); ++f) {
        const design::DecompositionFailure& failure = check.failures[f];
        if (name != design::propertyName(failure.property)) continue;
        // Witnesses run parallel to the failures. The bounds check leaves a failure without rows
        // when there are fewer witnesses than failures.
        const std::optional<ShownWitness>* rows =
            f < witnesses.checkDecomposition.size()
                ? &witnesses.checkDecomposition[f]
                : nullptr;
        switch (failure.property) {
          case design::DecompositionProperty::kLossless: {
            // An attribute no table holds is reported first, since then no join can give the
            // relation back and no rows are needed.
            const AttributeSet lacking = tables.uncoveredAttributes();
            if (!lacking.empty()) {
              facts.push_back("no table holds " + spell.set(lacking) +
                              ", so the join of the tables cannot give the "
                              "relation back");
            } else if (witnesses.checkDecompositionLossless) {
              const design::Witness& lossy =
                  *witnesses.checkDecompositionLossless;
              criterion.witness = rowsOf(tables, lossy);
              facts.push_back(
                  "the join of the tables is lossy: " +
                  witnessText(spell, WitnessKind::kLossyJoin, {}) + "; " +
                  rowsText(tables, lossy));
            } else {
              facts.push_back(
                  "the join of the tables is lossy: no row of the chase "
                  "becomes all distinguished");
            }
            break;
          }
          case design::DecompositionProperty::kPreserving: {
            std::string fact = spell.dependency(failure.dependency) +
                               " is lost: from " +
                               spell.set(failure.dependency.left) +
                               " the tables reach only " +
                               spell.set(failure.reached);
            // A criterion keeps only its first set of rows. Later failures of the same criterion
            // add their sentences without rows.
            if (rows != nullptr && *rows && !criterion.witness) {
              fact += "; " +
                      witnessText(spell, WitnessKind::kLost,
                                  (*rows)->dependency) +
                      "; " + rowsText(tables, (*rows)->rows);
              criterion.witness = rowsOf(tables, (*rows)->rows);
            }
            facts.push_back(std::move(fact));
            break;
          }
          // The remaining properties are the normal-form criterion, checked table by table.
          default: {
            std::string fact =
                label(failure.table) + " is not in " + name + ": " +
                spell.dependency(failure.dependency, failure.multivalued) +
                " holds in it, and " + spell.set(failure.dependency.left) +
                " is no superkey of it";
            if (rows != nullptr && *rows && !criterion.witness) {
              fact += "; " +
                      witnessText(spell, WitnessKind::kRedundancy,
                                  (*rows)->dependency) +
                      "; " + rowsText(tables, (*rows)->rows);
              criterion.witness = rowsOf(tables, (*rows)->rows);
            }
            facts.push_back(std::move(fact));
            break;
          }
        }
      }
      if (!facts.empty()) {
        criterion.passed = false;
        criterion.feedback = joined(facts);
      }
      criteria.push_back(std::move(criterion));
    }
    return criteria;
  }

  // A reference to the caller's input and request, so the Grader must not outlive what grade
  // passes it.
  const notation::ParsedInput& input_;
  const Request& request_;
  const design::Schema schema_;
  design::Audit audit_;
  const PlainSpelling spell_;
  // Empty until form() first needs it.
  std::optional<design::NormalForms> forms_;
};

// How many points each criterion of `question` is worth.
class PointRules {
 public:
  explicit PointRules(std::vector<std::pair<std::string, double>> rules)
      : rules_(std::move(rules)) {}

  void apply(GradedQuestion& question) const {
    // The points come from the exact question ("closure AB=2"), or failing that from its first
    // word ("closure=2"). Without either, each criterion is worth 1.
    const std::optional<Kind> kind = kindOf(question.question);
    std::optional<double> total = find(question.question);
    if (!total && kind) {
      total = find(question.question.substr(0, question.question.find(' ')));
    }
    // Example: cover=4 gives each of four criteria 1 point, or 4/3 each when canonical leaves
    // three.
    const double each =
        total ? *total / static_cast<double>(question.criteria.size()) : 1.0;
    question.points = 0;
    question.maxPoints = 0;
    for (GradedCriterion& criterion : question.criteria) {
      // A criterion with its own entry (say lossless=3) takes that value instead of its even
      // share, with no rescaling. So decomposition=6 with lossless=3 is worth 3 + 2 + 2 = 7.
      const bool ownName = criterion.name != question.question &&
                           isCriterionName(criterion.name);
      const std::optional<double> own =
          ownName ? find(criterion.name) : std::nullopt;
      criterion.maxPoints = own.value_or(each);
      // Keys earn a share when not passed; every other criterion all or
      // nothing.
      const double share = criterion.passed ? 1.0
                           : criterion.name == "keys" ? criterion.points
                                                      : 0.0;
      criterion.points = criterion.maxPoints * share;
      question.points += criterion.points;
      question.maxPoints += criterion.maxPoints;
    }
  }

 private:
  // Matching ignores case, and the last matching entry wins. Request points come after exercise
  // points, so they override them.
  std::optional<double> find(const std::string& name) const {
    std::optional<double> found;
    for (const auto& [key, value] : rules_) {
      if (lowered(key) == lowered(name)) found = value;
    }
    return found;
  }

  std::vector<std::pair<std::string, double>> rules_;
};

// Digits with at most one point among them ("2", "0.5"), as a number;
// read here, not by the C library, so that no locale changes the point
// and every platform reads them alike.
std::optional<double> decimal(const std::string& text) {
  // Example "2.25": the 2 goes into value, then scale steps to 0.1 and 0.01, adding 0.2 and 0.05.
  double value = 0;
  double scale = 0;
  int digits = 0;
  for (const char c : text) {
    // Only the first point is accepted. A second one fails the digit test below, as do a sign and
    // any letter.
    if (c == '.' && scale == 0) {
      scale = 1;
      continue;
    }
    // At most twelve digits in all, counting those after the point.
    if (c < '0' || c > '9' || ++digits > 12) return std::nullopt;
    if (scale == 0) {
      value = value * 10 + (c - '0');
    } else {
      scale /= 10;
      value += (c - '0') * scale;
    }
  }
  // A lone "." or an empty text has no digits and is not a number, while "1." and ".5" are.
  if (digits == 0) return std::nullopt;
  return value;
}

// The "# points: ..." lines of the exercise, in order.
std::optional<Error> pointsInExercise(
    const std::string& text,
    std::vector<std::pair<std::string, double>>& points) {
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string stripped = trimmed(line);
    if (!stripped.starts_with("#")) continue;
    const std::string comment = trimmed(stripped.substr(1));
    // Matching ignores case, and substr copes with comments shorter than seven characters. The
    // first bad entry stops the reading, with its line number.
    if (lowered(comment.substr(0, 7)) != "points:") continue;
    std::string error;
    if (!readPoints(comment.substr(7), points, error)) {
      return Error{0, number, error};
    }
  }
  return std::nullopt;
}

// `text`, a sheet without labels, read as an input file: its dependencies
// as the cover, its tables (when it has some) as the decomposition. False,
// with the answer's error set, when it does not read as one with a
// dependency (prose reads as tables of one odd name each).
bool unlabelled(const std::string& text, const Request& request,
                notation::AnswerSheet& sheet, GradedAnswer& graded) {
  // Reads the sheet with the same reader as an exercise file, so its dependencies and tables come
  // out exactly as an exercise's would.
  notation::ParsedInput read;
  if (const std::optional<Error> error =
          readSchemaText(text, 0, request, read)) {
    graded.error = "no answers on the sheet, and it does not read as an "
                   "input file either: " +
                   errorText(*error);
    return false;
  }
  // A sheet with no dependency is refused, even if it read as tables, since prose reads as tables
  // of odd names.
  if (read.dependencies.empty()) {
    graded.error =
        "no answers on the sheet: start each with keys:, closure X:, "
        "cover:, form:, form TABLE: or decomposition:";
    return false;
  }
  graded.warnings.push_back(
      "no labels (keys:, cover:, ...): the sheet was read as an input file, "
      "its dependencies as the cover and its tables as the decomposition");
  // Reading warnings are gathered through an Answers so they get the same wording as for an input
  // file. Names are passed through as written.
  Answers answers;
  const design::Schema schema(read.tables, read.dependencies, {},
                              read.relationNames);
  for (auto& warning : notation::readingWarnings(read, schema)) {
    answers.readingWarnings.emplace_back(0, std::move(warning));
  }
  const auto asIs = [](const std::string& name) { return name; };
  for (std::string& warning : readingWarningTexts(answers, asIs)) {
    graded.warnings.push_back(std::move(warning));
  }
  if (!read.dependencies.empty()) {
    notation::AnswerSection& cover = sheet.sections.emplace_back();
    cover.kind = Kind::kCover;
    cover.question = "cover";
    cover.lineNumber = read.dependencyLineNumbers.empty()
                           ? 1
                           : read.dependencyLineNumbers.front();
    cover.read.dependencies = read.dependencies;
  }
  if (!read.tables.empty()) {
    notation::AnswerSection& tables = sheet.sections.emplace_back();
    tables.kind = Kind::kDecomposition;
    tables.question = "decomposition";
    tables.lineNumber =
        read.tableLineNumbers.empty() ? 1 : read.tableLineNumbers.front();
    tables.read.tables = read.tables;
    tables.read.tableNames = read.tableNames;
  }
  return true;
}

}  // namespace

// Each "name=value" entry is checked and appended in order. Entries already in `points` stay in
// place.
bool readPoints(const std::string& text,
                std::vector<std::pair<std::string, double>>& points,
                std::string& error) {
  // "keys=2,closure Student,Course=1": cut at each '='; what stands
  // between two of them is a value, a comma, then the next name, so a
  // name may hold commas.
  std::vector<std::string> pieces;
  // Example "keys=2,closure Student,Course=1" cuts into "keys", "2,closure Student,Course" and
  // "1". The middle piece splits at its first comma into 2 and the next name.
  std::size_t start = 0;
  for (std::size_t at; (at = text.find('=', start)) != std::string::npos;
       start = at + 1) {
    pieces.push_back(text.substr(start, at - start));
  }
  pieces.push_back(text.substr(start));
  // Text with no '=' at all, including empty text, is not a points list.
  if (pieces.size() < 2) {
    error = "cannot read the points " + trimmed(text) +
            ": write them as keys=2,cover=4";
    return false;
  }
  std::string name = trimmed(pieces.front());
  for (std::size_t p = 1; p < pieces.size(); ++p) {
    std::string value = pieces[p];
    std::string next;
    // Every piece but the last must hold a value, a comma or semicolon, then the next name. The
    // last piece is a value only.
    if (p + 1 < pieces.size()) {
      const std::size_t comma = value.find_first_of(",;");
      if (comma == std::string::npos) {
        error = "cannot read the points " + trimmed(text) +
                ": separate them with commas";
        return false;
      }
      next = trimmed(value.substr(comma + 1));
      value = value.substr(0, comma);
    }
    value = trimmed(value);
    const std::optional<double> number = decimal(value);
    if (!number) {
      error = "points for " + name + ": " + value +
              " is not a number of points (0 or more)";
      return false;
    }
    // The name is checked after its value. "closure X" passes through kindOf, while criteria such
    // as lossless need isCriterionName.
    if (!kindOf(name) && !isCriterionName(name)) {
      error = "points for " + name +
              ": no such question or criterion (questions: keys, closure, "
              "cover, form, decomposition; criteria: equivalent, "
              "single-right-side, no-extraneous-attribute, "
              "no-redundant-dependency, lossless, preserving, 3NF, BCNF, "
              "4NF)";
      return false;
    }
    points.emplace_back(name, *number);
    name = next;
  }
  return true;
}

std::string pointsText(double points) {
  char buffer[32];
  // Rounds to four decimals before printing, so 4/3 prints as 1.3333.
  std::snprintf(buffer, sizeof buffer, "%.4f", std::round(points * 1e4) / 1e4);
  // Trailing zeros and a bare point are dropped: "2.5000" becomes "2.5" and "3.0000" becomes "3".
  // A tiny negative that rounds to "-0" prints as "0".
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// The exercise must read and its points must parse before any sheet is looked at. Either error is
// returned with no grades.
GradeOutcome grade(const std::string& exercise,
                   const std::vector<AnswerInput>& answers,
                   const Request& request) {
  GradeOutcome outcome;
  notation::ParsedInput input;
  if ((outcome.error = readSchemaText(exercise, 0, request, input))) {
    return outcome;
  }
  std::vector<std::pair<std::string, double>> points;
  if ((outcome.error = pointsInExercise(exercise, points))) return outcome;
  // Request points are appended after the exercise's, so PointRules::find lets them win.
  points.insert(points.end(), request.points.begin(), request.points.end());
  Grader grader(input, request);
  Grades& grades = outcome.grades;
  // Records each question once, in the order first met. This list decides which questions every
  // answer is scored on.
  const auto ask = [&grades](const std::string& question) {
    if (std::find(grades.questions.begin(), grades.questions.end(),
                  question) == grades.questions.end()) {
      grades.questions.push_back(question);
    }
  };
  // A question the points name is asked of every sheet; a bare "closure"
  // names no closure, and a criterion no question.
  for (const auto& [name, value] : points) {
    // Criteria and a bare "closure" name no question, so they only set points.
    const std::optional<Kind> kind = kindOf(name);
    if (!kind || lowered(name) == "closure") continue;
    if (*kind == Kind::kClosure) {
      notation::AnswerSection section;
      section.kind = Kind::kClosure;
      // The name is "closure " plus attributes, so the attributes start at offset 8. They are
      // renamed through sideText so the question text matches questionOf's.
      const auto names = notation::exerciseNames(trimmed(name.substr(8)),
                                                 input.lettersAsNames);
      std::string unknown;
      const auto set = names ? setOf(grader.schema(), *names, unknown)
                             : std::nullopt;
      if (!set) {
        outcome.error = Error{0, 0,
                              "points for " + name +
                                  ": not a closure of the exercise's "
                                  "attributes"};
        return outcome;
      }
      ask("closure " +
          sideText(grader.schema(), *set, input.lettersAsNames));
      continue;
    }
    // The first word is lowered and the rest kept, so "Form R1" asks "form R1".
    ask(lowered(name.substr(0, name.find(' '))) +
        (name.find(' ') == std::string::npos ? "" : name.substr(name.find(' '))));
  }
  for (const AnswerInput& answer : answers) {
    GradedAnswer& graded = grades.answers.emplace_back();
    graded.file = answer.name;
    // An unreadable file is recorded with its error and flags the grades, then the next file is
    // taken.
    if (!answer.text) {
      graded.error = "cannot read " + answer.name + ": " + answer.readError;
      grades.unreadable = true;
      continue;
    }
    const std::string notText = notation::notTextReason(*answer.text);
    if (!notText.empty()) {
      graded.error = "not an answer sheet: " + notText;
      continue;
    }
    bool byteOrderMark = false;
    const std::string text =
        notation::withoutByteOrderMark(*answer.text, byteOrderMark);
    notation::AnswerSheet sheet =
        notation::readAnswerSheet(text, input.lettersAsNames);
    graded.student = sheet.student;
    // A sheet with no section but a stray line is read as an input file. When that also fails,
    // unlabelled has set the error and the sheet is skipped.
    if (sheet.sections.empty() && sheet.strayLine) {
      // No label at all: an input file, as answers were written before
      // sheets had sections.
      if (!unlabelled(text, request, sheet, graded)) continue;
    } else if (sheet.strayLine) {
      graded.warnings.push_back("line " +
                                std::to_string(sheet.strayLine->lineNumber) +
                                ": " + sheet.strayLine->message +
                                "; the line was not graded");
    }
    if (sheet.sections.empty()) {
      graded.error =
          "no answers on the sheet: start each with keys:, closure X:, "
          "cover:, form:, form TABLE: or decomposition:";
      continue;
    }
    // Holds each question already graded on this sheet with its line, to name the first line when
    // a question is answered again.
    std::vector<std::pair<std::string, int>> seen;
    for (const notation::AnswerSection& section : sheet.sections) {
      std::string error;
      std::optional<std::string> question = grader.questionOf(section, error);
      const auto earlier =
          std::find_if(seen.begin(), seen.end(),
                       [&](const auto& s) { return s.first == *question; });
      if (earlier != seen.end()) {
        graded.warnings.push_back(
            "line " + std::to_string(section.lineNumber) + ": " + *question +
            " answered again (first on line " +
            std::to_string(earlier->second) +
            "): only the first answer is graded");
        continue;
      }
      seen.emplace_back(*question, section.lineNumber);
      // The question is asked of every sheet, even when this sheet's answer to it turns out
      // unreadable.
      ask(*question);
      GradedQuestion& graded_question = graded.questions.emplace_back();
      graded_question.question = *question;
      // One error is kept, in this precedence: questionOf's, then the section's own reading error,
      // then the first unknown name.
      if (error.empty() && section.error) {
        error = "line " + std::to_string(section.error->lineNumber) + ": " +
                section.error->message;
      } else if (error.empty()) {
        if (auto unknown = grader.unknownName(section)) {
          error = "line " + std::to_string(section.lineNumber) + ": " +
                  *unknown;
        }
      } else {
        error = "line " + std::to_string(section.lineNumber) + ": " + error;
      }
      // Every criterion of the kind fails with the same message. The question still counts its
      // full points, and none are earned.
      if (!error.empty()) {
        for (const std::string& name : criteriaOf(section.kind, request)) {
          graded_question.criteria.push_back(failed(name, error));
        }
        continue;
      }
      graded_question.criteria =
          grader.grade(section, *question, graded.warnings);
    }
  }
  // A stable sort by rank keeps first-met order within a rank.
  std::stable_sort(grades.questions.begin(), grades.questions.end(),
                   [](const std::string& a, const std::string& b) {
                     return rankOf(a) < rankOf(b);
                   });
  // Every answer lists every question asked, in one order; one it left out
  // earns nothing.
  const PointRules rules(points);
  // Each answer is rebuilt in the common question order. A question it lacks gets its kind's
  // criteria, all failed as "not answered".
  for (GradedAnswer& answer : grades.answers) {
    std::vector<GradedQuestion> ordered;
    for (const std::string& question : grades.questions) {
      const auto at = std::find_if(
          answer.questions.begin(), answer.questions.end(),
          [&](const GradedQuestion& q) { return q.question == question; });
      if (at != answer.questions.end()) {
        ordered.push_back(std::move(*at));
      } else {
        GradedQuestion& missing = ordered.emplace_back();
        missing.question = question;
        for (const std::string& name : criteriaOf(*kindOf(question), request)) {
          missing.criteria.push_back(failed(name, "not answered"));
        }
      }
      // Points are applied only now, after missing questions are added, so their maximum counts
      // against the answer too.
      rules.apply(ordered.back());
      answer.points += ordered.back().points;
      answer.maxPoints += ordered.back().maxPoints;
    }
    answer.questions = std::move(ordered);
  }
  return outcome;
}

}  // namespace fdtools::report
