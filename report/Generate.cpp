/*
 * Builds exercise variants with the properties a request asks for, writes each one as exercise
 * text, and reads that text back through `run` to get its worked answers. It then writes the set
 * as JSON, Moodle XML, GIFT, a LaTeX or Markdown sheet, or plain text. `generateExercises` fills a
 * `GenerateAnswer`: it checks the request, generates the variants, names their attributes, writes
 * the text, runs a full report and a closure question, and checks the answers against what was
 * asked. `writeGenerated` picks a writer. The Moodle and GIFT writers share `quizOf`, which turns
 * one variant's answers into questions.
 */
#include "report/Generate.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "notation/ExerciseFormat.h"
#include "report/DocumentWriter.h"
#include "report/JsonStream.h"
#include "report/JsonWriter.h"
#include "report/Wording.h"

namespace fdtools::report {
namespace {

using design::AttributeSet;
using design::Dependency;
using design::NormalFormName;

// Words for attributes, a dozen per domain, so that an exercise reads like
// a table someone might keep.
struct Domain {
  const char* name;
  std::vector<const char*> words;
};

// Built once, on the first call, as a function-local static. Each of the five domains holds
// exactly twelve words, which is the count `kWordsPerDomain` states.
const std::vector<Domain>& domains() {
  static const std::vector<Domain> all = {
      {"students",
       {"StudentId", "Name", "Email", "Major", "Advisor", "Office", "Dorm",
        "Phone", "Year", "Course", "Grade", "Semester"}},
      {"courses",
       {"CourseId", "Title", "Credits", "Dept", "Instructor", "Room",
        "Building", "Day", "Time", "Textbook", "Publisher", "Section"}},
      {"orders",
       {"OrderId", "OrderDate", "Customer", "Address", "City", "Zip",
        "Product", "Price", "Quantity", "Supplier", "Warehouse", "Carrier"}},
      {"library",
       {"BookId", "Isbn", "BookTitle", "Author", "Genre", "Member", "Card",
        "Loaned", "Due", "Branch", "Shelf", "Librarian"}},
      {"flights",
       {"Flight", "Airline", "Origin", "Destination", "Departs", "Arrives",
        "Gate", "Aircraft", "Seat", "Passenger", "Fare", "Pilot"}},
  };
  return all;
}

// The cap `generateExercises` puts on the attribute count when words are asked for. `namesOf`
// takes the first `attributes` words of one domain's shuffled pool, so it must never ask for more
// words than a domain has.
constexpr int kWordsPerDomain = 12;

// Turns the engine's reason into a message that names the option at fault. `bound` is the limit
// the engine reports, and `n` is the asked attribute count.
std::string impossibleText(const design::GenerateImpossible& why,
                           const design::ExerciseProperties& asked) {
  using Kind = design::GenerateImpossible::Kind;
  const std::string bound = std::to_string(why.bound);
  const std::string n = std::to_string(asked.attributes);
  switch (why.kind) {
    case Kind::kAttributes:
      return "--attributes: from 2 to " + bound;
    case Kind::kDependencies:
      return "--dependencies: from 1 to " + bound + " for " + n +
             " attributes";
    case Kind::kKeys:
      // A missing `--keys` value is printed as 0.
      return "--keys " + std::to_string(asked.keys.value_or(0)) +
             ": a relation of " + n + " attributes has from 1 to " + bound +
             " candidate keys (no key holds another, and no more than " +
             bound + " sets of " + n + " attributes can be such that none "
             "holds another)";
    case Kind::kFormAttributes:
      return "--form " + std::string(design::formName(*asked.form)) +
             ": a relation below BCNF needs at least " + bound +
             " attributes";
    case Kind::kFourthNeedsMvd:
      return "--form 4NF: without multivalued dependencies a relation in "
             "BCNF is in 4NF too, so 4NF exactly needs --mvd";
    case Kind::kTables:
      return "--tables: from 2 to " + bound +
             ", at least 3 attributes, each table smaller than the relation";
    case Kind::kNeedsTables:
      return "--lossless, --lossy and --lost are about a decomposition: give "
             "--tables";
    case Kind::kLost:
      return "--lost: at most the " + bound + " dependencies there are";
    case Kind::kCount:
      return "--count: from 1 to " + bound;
  }
  // Reached only for a `kind` value outside the listed enumerators; it gives an empty message.
  return "";
}

// The names of a variant: letters, or words of the domain the seed and
// the variant's place choose, in an order they choose.
std::vector<std::string> namesOf(int attributes, bool words,
                                 std::uint64_t seed, std::size_t index) {
  // With letters, attribute a is named 'A' + a, so three attributes are named A, B and C.
  std::vector<std::string> names;
  if (!words) {
    for (int a = 0; a < attributes; ++a) {
      names.emplace_back(1, static_cast<char>('A' + a));
    }
    return names;
  }
  // The domain cycles with seed plus variant index. For example, seed 7 and variant 0 give 7 % 5 =
  // 2, the orders domain, and variant 1 of the same seed gives library.
  const Domain& domain =
      domains()[(seed + index) % domains().size()];
  std::vector<const char*> pool = domain.words;
  // The seed and the variant index both feed the generator. Each variant of one seed gets its own
  // word order, and the same seed gives the same names on every run.
  std::mt19937_64 shuffle(seed * 1000003 + index);
  // A Fisher–Yates shuffle from the last word down. Taking the draw modulo i + 1 picks a place
  // from 0 to i.
  for (std::size_t i = pool.size() - 1; i > 0; --i) {
    std::swap(pool[i], pool[shuffle() % (i + 1)]);
  }
  // Relies on `attributes` being at most the pool size, which the `--words` check in
  // `generateExercises` ensures.
  for (int a = 0; a < attributes; ++a) names.emplace_back(pool[static_cast<std::size_t>(a)]);
  // Ids follow name order: sorted, the names keep the variant's ids.
  std::sort(names.begin(), names.end());
  return names;
}

// Maps each id of `set`, in the order `ids()` gives them, to its name. Every id must be below
// `names.size()`.
std::vector<std::string> namesOfSet(const std::vector<std::string>& names,
                                    const AttributeSet& set) {
  std::vector<std::string> result;
  for (const int id : set.ids()) result.push_back(names[static_cast<std::size_t>(id)]);
  return result;
}

// The exercise text of `variant` under `names`.
std::optional<std::string> exerciseText(const design::GeneratedVariant& variant,
                                        const std::vector<std::string>& names,
                                        std::string& problem) {
  // Functional dependencies come first with the flag false, then multivalued ones with the flag
  // true. Both are spelled with the variant's names.
  std::vector<design::NamedDependency> dependencies;
  for (const Dependency& d : variant.dependencies) {
    dependencies.push_back({namesOfSet(names, d.left), namesOfSet(names, d.right), false});
  }
  for (const Dependency& d : variant.multivalued) {
    dependencies.push_back({namesOfSet(names, d.left), namesOfSet(names, d.right), true});
  }
  std::vector<std::vector<std::string>> tables;
  std::vector<std::string> tableNames;
  // Tables are named R1, R2 and so on, in the variant's order.
  for (std::size_t t = 0; t < variant.tables.size(); ++t) {
    tables.push_back(namesOfSet(names, variant.tables[t]));
    tableNames.push_back("R" + std::to_string(t + 1));
  }
  const design::Schema schema(tables, dependencies, {}, names);
  std::string text = notation::writeExercise(schema, tableNames, problem);
  if (!problem.empty()) return std::nullopt;
  return text;
}

// The closure a variant asks for: of the first left side that is no
// superkey, so that the answer is not every attribute.
AttributeSet closureAsked(Answers& answers) {
  // Example: with A → B and B → C over ABC, the closure of A is ABC, a superkey. The closure of B
  // is BC, so B is the set asked for.
  const design::Schema& schema = answers.schema;
  design::ClosureIndex index(schema.attributeCount(), schema.dependencies());
  for (const Dependency& d : schema.dependencies()) {
    if (!schema.allAttributes().isSubsetOf(index.closure(d.left))) {
      return d.left;
    }
  }
  // When there are no dependencies, this returns the set `AttributeSet` builds from the attribute
  // count. When every left side is a superkey, it falls back to the first left side, whose closure
  // is every attribute.
  return schema.dependencies().empty() ? AttributeSet(schema.attributeCount())
                                       : schema.dependencies().front().left;
}

// Whether the answers read back from the text have what was asked: the
// text is what students get, so it must say what the engine checked.
bool answersMeet(const Answers& answers, const design::ExerciseProperties& asked) {
  // Each property is checked only when it was asked. Keys must be a complete set, with exactly the
  // asked count.
  if (asked.keys && (!answers.keys || !answers.keys->complete() ||
                    static_cast<int>(answers.keys->keys.size()) != *asked.keys)) {
    return false;
  }
  if (asked.form &&
      (!answers.normalForms || answers.normalForms->schema.form != *asked.form)) {
    return false;
  }
  if (asked.lossless &&
      (!answers.lossless || answers.lossless->lossless != *asked.lossless)) {
    return false;
  }
  // When there is no preservation result, the lost count stays 0. So `--lost 0` passes without it,
  // and any other count fails.
  if (asked.lost) {
    int lost = 0;
    for (const auto& result : answers.preservation.value_or(
             std::vector<design::DependencyPreservation>{})) {
      lost += result.preserved ? 0 : 1;
    }
    if (lost != *asked.lost) return false;
  }
  return true;
}

}  // namespace

// Stops at the first variant that cannot be written, read back or verified. The outcome then
// carries an error at position 0, 0, and only the variants made before it.
GenerateOutcome generateExercises(const Request& request) {
  GenerateOutcome outcome;
  const design::ExerciseProperties& asked = request.generate;
  GenerateAnswer& answer = outcome.answer;
  answer.asked = asked;
  answer.title = request.title.empty() ? "Exercises" : request.title;
  // Unsatisfiable requests are refused before any generation work is spent.
  if (auto why = design::impossible(asked)) {
    outcome.error = Error{0, 0, impossibleText(*why, asked)};
    return outcome;
  }
  if (request.words && asked.attributes > kWordsPerDomain) {
    outcome.error = Error{0, 0,
                          "--words: at most " + std::to_string(kWordsPerDomain) +
                              " attributes, the words of one domain"};
    return outcome;
  }
  // Generation may stop early when the budget runs out. `drawn` and `stop` are kept so that
  // writers can say the set is incomplete.
  design::WorkBudget budget{design::kGenerateWorkBudget};
  design::Generated made = design::generate(asked, budget);
  answer.drawn = made.drawn;
  answer.stop = made.stop;
  for (std::size_t v = 0; v < made.variants.size(); ++v) {
    const design::GeneratedVariant& variant = made.variants[v];
    const std::vector<std::string> names =
        namesOf(variant.attributes, request.words, asked.seed, v);
    std::string problem;
    const std::optional<std::string> text = exerciseText(variant, names, problem);
    if (!text) {
      outcome.error = Error{0, 0, "cannot write exercise " +
                                      std::to_string(v + 1) + ": " + problem};
      return outcome;
    }
    // A fresh request reads the written text back in exercise notation, with steps. The answers
    // therefore describe exactly what students are given, not the engine's internal variant.
    Request ask;
    ask.command = Command::kReport;
    ask.steps = true;
    ask.notation = Notation::kExercise;
    ask.letters = request.words ? notation::LetterMode::kWords
                                : notation::LetterMode::kLetters;
    Outcome answered = run(*text, std::nullopt, ask);
    if (answered.error) {
      outcome.error = answered.error;
      return outcome;
    }
    Answers& answers = answered.answers;
    // The closure question, with its steps.
    const AttributeSet of = closureAsked(answers);
    ask.command = Command::kClosure;
    std::string attributes;
    // The condition groups as (empty or letters). Letters are joined with no separator, so A and B
    // give "AB". Words are joined with ", " and wrapped in braces, as in {StudentId, Name}.
    for (const std::string& name : namesOfSet(answers.schema.names(), of)) {
      attributes += (attributes.empty() || !request.words ? "" : ", ") + name;
    }
    ask.attributes = request.words ? "{" + attributes + "}" : attributes;
    // A second run on the same text, now with the closure command and those attributes.
    Outcome closure = run(*text, std::nullopt, ask);
    if (closure.error) {
      outcome.error = closure.error;
      return outcome;
    }
    // The closure and its steps are moved into the report's answers. This relies on `steps` being
    // present, which the first run's `ask.steps` requests.
    answers.closure = std::move(closure.answers.closure);
    answers.steps->closure = std::move(closure.answers.steps->closure);
    answers.title = "Exercise " + std::to_string(v + 1);
    if (!answersMeet(answers, asked)) {
      outcome.error = Error{0, 0,
                            "exercise " + std::to_string(v + 1) +
                                " as written does not have what was asked; "
                                "please report this"};
      return outcome;
    }
    answer.variants.push_back({*text, std::move(answers)});
  }
  return outcome;
}

// Gives nothing when generation ran to completion.
std::optional<std::string> generateStopText(const GenerateAnswer& answer) {
  if (!answer.stop) return std::nullopt;
  return stopText(*answer.stop);
}

namespace {

// One question of a quiz, as Moodle's XML and GIFT both write it.
struct QuizQuestion {
  // Each kind maps to a Moodle type and a GIFT answer syntax. Multiple answers and one answer are
  // both multichoice, told apart by Moodle's single flag and by GIFT's prefixes.
  enum class Kind { kMultipleAnswers, kOneAnswer, kShortAnswer, kTrueFalse };
  struct Choice {
    std::string text;
    // Moodle's percent of the question's grade.
    std::string fraction;
    std::string feedback;
  };
  Kind kind = Kind::kOneAnswer;
  std::string name;
  // The exercise, then what is asked.
  std::string exercise;
  std::string prompt;
  std::vector<Choice> choices;
  // Used only by true/false questions.
  bool truth = false;
  // The feedback shown for the whole question, whichever answer was given.
  std::string feedback;
};

// Names are listed in id order, as in "{A, C}". The comma test on the length means an empty set is
// written "{}".
std::string plainSet(const design::Schema& schema, const AttributeSet& set) {
  std::string text = "{";
  for (const int id : set.ids()) {
    if (text.size() > 1) text += ", ";
    text += schema.name(id);
  }
  return text + "}";
}

// A percent as Moodle lists them: 100, 50, 33.33333.
std::string percent(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.5f", value);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Builds at most five questions: keys, closure, normal form, lossless join and preservation, each
// only when its answer is present and decided. The reference that `question` returns stays valid
// only until the next call, since `emplace_back` may reallocate the vector.
std::vector<QuizQuestion> quizOf(const GeneratedExercise& exercise,
                                 std::size_t number) {
  const Answers& answers = exercise.answers;
  const design::Schema& schema = answers.schema;
  const PlainSpelling spell(schema);
  const std::string label = "Exercise " + std::to_string(number);
  std::vector<QuizQuestion> quiz;
  const auto question = [&](QuizQuestion::Kind kind, const std::string& what,
                            std::string prompt) -> QuizQuestion& {
    QuizQuestion& q = quiz.emplace_back();
    q.kind = kind;
    q.name = label + ": " + what;
    q.exercise = exercise.text;
    q.prompt = std::move(prompt);
    return q;
  };
  // Keys: every candidate key and sets that are not one, to tick.
  const design::KeySet& keys = *answers.keys;
  const std::size_t k = keys.keys.size();
  // Only for one to ten keys. Each right choice earns an equal share; with 3 keys, each is worth
  // "33.33333" and each wrong one costs "-33.33333".
  if (k >= 1 && k <= 10) {
    QuizQuestion& q = question(QuizQuestion::Kind::kMultipleAnswers, "keys",
                               "Which of these are candidate keys of R?");
    const std::string share = percent(100.0 / static_cast<double>(k));
    for (const AttributeSet& key : keys.keys) {
      q.choices.push_back({plainSet(schema, key), share, "a candidate key"});
    }
    // For each key, the wrong candidates are the key plus its first missing attribute and, if the
    // key has more than one attribute, the key without its first one. The size check runs only
    // before each key, so up to four may be gathered.
    std::vector<AttributeSet> wrong;
    const AttributeSet all = schema.allAttributes();
    for (const AttributeSet& key : keys.keys) {
      if (wrong.size() >= 3) break;
      for (const int id : (all - key).ids()) {
        AttributeSet more = key;
        more.insert(id);
        wrong.push_back(more);
        break;
      }
      if (key.size() > 1) {
        AttributeSet less = key;
        less.erase(key.first());
        wrong.push_back(less);
      }
    }
    std::vector<AttributeSet> shown;
    // Real keys and repeats are dropped, and no more than three are shown. Adding an attribute to
    // a candidate key always gives a superkey. Removing one from a candidate key never does, so
    // that choice gets the closure feedback.
    for (const AttributeSet& set : wrong) {
      if (std::find(keys.keys.begin(), keys.keys.end(), set) != keys.keys.end() ||
          std::find(shown.begin(), shown.end(), set) != shown.end() ||
          shown.size() >= 3) {
        continue;
      }
      shown.push_back(set);
      design::ClosureIndex index(schema.attributeCount(), schema.dependencies());
      const bool superkey = all.isSubsetOf(index.closure(set));
      q.choices.push_back({plainSet(schema, set), "-" + share,
                           superkey ? "a superkey, but a smaller key is inside it"
                                    : "its closure is " +
                                          plainSet(schema, index.closure(set)) +
                                          ", not every attribute"});
    }
    std::vector<std::string> proofs;
    if (answers.steps && answers.steps->keys) {
      for (const design::KeyProof& proof : answers.steps->keys->steps) {
        proofs.push_back(keyProofText(spell, proof));
      }
    }
    // The key list is followed by the key proofs' texts when steps are present.
    q.feedback = "The candidate keys: " +
                 [&] {
                   std::vector<std::string> listed;
                   for (const AttributeSet& key : keys.keys) {
                     listed.push_back(plainSet(schema, key));
                   }
                   return listedInWords(listed);
                 }() +
                 (proofs.empty() ? "" : ". " + listedInWords(proofs)) + ".";
  }
  // The closure, typed.
  if (answers.closure) {
    const ClosureAnswer& closure = *answers.closure;
    QuizQuestion& q = question(
        QuizQuestion::Kind::kShortAnswer, "closure",
        "What is the closure of " + plainSet(schema, closure.of) +
            "? Write it as {A, B, C} or ABC.");
    // Several spellings are all accepted as fully right. For A, B and C, these are "{A, B, C}",
    // "A, B, C", "{A,B,C}" and "A,B,C".
    std::vector<std::string> names = schema.namesOf(closure.closure);
    std::string braces;
    std::string commas;
    std::string joined;
    for (const std::string& name : names) {
      braces += (braces.empty() ? "" : ", ") + name;
      commas += (commas.empty() ? "" : ",") + name;
      joined += name;
    }
    std::vector<std::string> accepted = {"{" + braces + "}", braces,
                                         "{" + commas + "}", commas};
    bool letters = true;
    for (const std::string& name : names) letters = letters && name.size() == 1;
    // "ABC" is added only when every name is a single character.
    if (letters) accepted.push_back(joined);
    for (const std::string& text : accepted) q.choices.push_back({text, "100", ""});
    std::vector<std::string> steps;
    if (answers.steps && answers.steps->closure) {
      for (const design::ClosureStep& step : answers.steps->closure->steps) {
        steps.push_back(closureStepText(spell, schema.dependencies(), step));
      }
    }
    q.feedback = "The closure is " + plainSet(schema, closure.closure) +
                 (steps.empty() ? "" : ": " + listedInWords(steps)) + ".";
  }
  // The highest normal form.
  if (answers.normalForms && !answers.normalForms->schema.undecided) {
    const design::NormalFormResult& result = answers.normalForms->schema;
    QuizQuestion& q = question(QuizQuestion::Kind::kOneAnswer, "normal form",
                               "What is the highest normal form of R?");
    // 4NF is offered only when the schema has multivalued dependencies. Only the right form scores
    // 100.
    std::vector<NormalFormName> forms = {NormalFormName::k1nf, NormalFormName::k2nf,
                                         NormalFormName::k3nf, NormalFormName::kBcnf};
    if (schema.hasMultivalued()) forms.push_back(NormalFormName::k4nf);
    for (const NormalFormName form : forms) {
      q.choices.push_back({design::formName(form), form == result.form ? "100" : "0", ""});
    }
    q.feedback = std::string("R is in ") + design::formName(result.form);
    // Why not the form above: a violation of it.
    if (result.form < NormalFormName::k4nf) {
      const auto above =
          static_cast<NormalFormName>(static_cast<int>(result.form) + 1);
      for (const design::Violation& violation : result.violations) {
        if (!violation.breaks(above)) continue;
        q.feedback += ", not in " + std::string(design::formName(above)) +
                      ": " +
                      spell.dependency(violation.dependency,
                                       violation.multivalued) +
                      " breaks it (" + violationReasonText(spell, violation) +
                      ")";
        break;
      }
    }
    q.feedback += ".";
  }
  // The decomposition, when the exercise has one.
  if (schema.tablesGiven() && answers.lossless && !answers.lossless->undecided) {
    QuizQuestion& q = question(QuizQuestion::Kind::kTrueFalse, "lossless join",
                               "Is the join of the tables R1, R2, ... lossless?");
    q.truth = answers.lossless->lossless;
    q.feedback = q.truth ? "Lossless: the chase ends with a row of distinguished "
                           "values."
                         : "Lossy: no row of the chase becomes all distinguished, "
                           "so the join can add rows that were never there.";
  }
  if (schema.tablesGiven() && answers.preservation) {
    QuizQuestion& q =
        question(QuizQuestion::Kind::kTrueFalse, "preservation",
                 "Do the tables preserve every dependency of R?");
    q.truth = allPreserved(*answers.preservation);
    std::vector<std::string> lost;
    // Preservation results line up by index with the schema's dependencies. That is how each lost
    // result is named by its dependency.
    for (std::size_t d = 0; d < answers.preservation->size(); ++d) {
      const auto& result = (*answers.preservation)[d];
      if (!result.preserved) {
        lost.push_back(spell.dependency(schema.dependencies()[d]) + " is lost: " +
                       lostText(spell, result));
      }
    }
    q.feedback = lost.empty() ? everyDependencyPreservedText() + "."
                              : listedInWords(lost) + ".";
  }
  return quiz;
}

// The question's text as HTML: what is asked, then the exercise as it
// stands in the file.
std::string questionHtml(const QuizQuestion& q) {
  // The exercise goes in `pre` so that its line breaks and spacing show as written.
  return "<p>" + xmlEscaped(q.prompt) + "</p><pre>" + xmlEscaped(q.exercise) +
         "</pre>";
}

// A category question comes first, so that the import files every question under the sheet's title
// in the course. Questions are named "Exercise N: keys" and so on, one group per variant.
void writeMoodle(std::ostream& out, const GenerateAnswer& answer) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
  out << "  <question type=\"category\">\n    <category><text>$course$/"
      << xmlEscaped(answer.title) << "</text></category>\n  </question>\n";
  for (std::size_t v = 0; v < answer.variants.size(); ++v) {
    for (const QuizQuestion& q : quizOf(answer.variants[v], v + 1)) {
      using Kind = QuizQuestion::Kind;
      const char* type = q.kind == Kind::kShortAnswer ? "shortanswer"
                         : q.kind == Kind::kTrueFalse ? "truefalse"
                                                      : "multichoice";
      // The HTML is escaped a second time, so that the XML carries the markup as text for Moodle
      // to render. The feedback is escaped inside its paragraph and then again in the same way.
      out << "  <question type=\"" << type << "\">\n"
          << "    <name><text>" << xmlEscaped(q.name) << "</text></name>\n"
          << "    <questiontext format=\"html\"><text>"
          << xmlEscaped(questionHtml(q)) << "</text></questiontext>\n"
          << "    <generalfeedback format=\"html\"><text>"
          << xmlEscaped("<p>" + xmlEscaped(q.feedback) + "</p>")
          << "</text></generalfeedback>\n"
          << "    <defaultgrade>1</defaultgrade>\n"
          << "    <penalty>0.3333333</penalty>\n"
          << "    <hidden>0</hidden>\n";
      // True/false questions write both answers, giving 100 to the one equal to `truth` and 0 to
      // the other.
      if (q.kind == Kind::kTrueFalse) {
        for (const bool value : {true, false}) {
          out << "    <answer fraction=\"" << (value == q.truth ? 100 : 0)
              << "\"><text>" << (value ? "true" : "false")
              << "</text><feedback><text></text></feedback></answer>\n";
        }
      } else {
        if (q.kind == Kind::kShortAnswer) {
          // A usecase of 0 makes the short-answer match ignore letter case.
          out << "    <usecase>0</usecase>\n";
        } else {
          out << "    <single>"
              << (q.kind == Kind::kOneAnswer ? "true" : "false")
              << "</single>\n    <shuffleanswers>true</shuffleanswers>\n"
                 "    <answernumbering>abc</answernumbering>\n";
        }
        for (const QuizQuestion::Choice& choice : q.choices) {
          out << "    <answer fraction=\"" << choice.fraction
              << "\" format=\"plain_text\"><text>" << xmlEscaped(choice.text)
              << "</text><feedback><text>" << xmlEscaped(choice.feedback)
              << "</text></feedback></answer>\n";
        }
      }
      out << "  </question>\n";
    }
  }
  out << "</quiz>\n";
}

// GIFT's special characters, escaped with a backslash.
std::string giftEscaped(const std::string& text) {
  std::string result;
  for (const char c : text) {
    if (std::string("~=#{}:\\").find(c) != std::string::npos) result += '\\';
    result += c == '\n' ? ' ' : c;
  }
  return result;
}

void writeGift(std::ostream& out, const GenerateAnswer& answer) {
  out << "$CATEGORY: $course$/" << giftEscaped(answer.title) << "\n";
  for (std::size_t v = 0; v < answer.variants.size(); ++v) {
    for (const QuizQuestion& q : quizOf(answer.variants[v], v + 1)) {
      using Kind = QuizQuestion::Kind;
      // The exercise's lines, kept apart in HTML.
      std::string html = questionHtml(q);
      std::string kept;
      // Line breaks are turned into <br> before escaping. Otherwise `giftEscaped` would make them
      // spaces, and the exercise's lines would run together.
      for (const char c : html) kept += c == '\n' ? std::string("<br>") : std::string(1, c);
      out << "\n::" << giftEscaped(q.name) << "::[html]" << giftEscaped(kept) << "{";
      if (q.kind == Kind::kTrueFalse) {
        out << (q.truth ? "TRUE" : "FALSE");
      } else {
        for (const QuizQuestion::Choice& choice : q.choices) {
          out << "\n\t";
          // In a one-answer question, "=" marks the right choice and "~" the others. Short answers
          // list every accepted spelling with "=". Multiple answers carry their weights, as in
          // ~%33.33333% or ~%-33.33333%.
          if (q.kind == Kind::kOneAnswer) {
            out << (choice.fraction == "100" ? "=" : "~");
          } else if (q.kind == Kind::kShortAnswer) {
            out << "=";
          } else {
            out << "~%" << choice.fraction << "%";
          }
          out << giftEscaped(choice.text);
          if (!choice.feedback.empty()) out << "#" << giftEscaped(choice.feedback);
        }
      }
      // "####" introduces the question's general feedback.
      out << "\n\t####" << giftEscaped(q.feedback) << "\n}\n";
    }
  }
}

// Writes version, then generate holding complete, stopped only when incomplete, drawn, and one
// object per variant. Each variant holds its text, attributes, keys, form, cover and closure, plus
// tables, lossless and lost when tables are given.
void writeGeneratedJson(std::ostream& out, const GenerateAnswer& answer) {
  JsonStream json(out);
  json.beginObject();
  json.key("version");
  json.number(kJsonVersion);
  json.key("generate");
  json.beginObject();
  json.key("complete");
  json.boolean(!answer.stop);
  if (answer.stop) {
    json.key("stopped");
    json.string(stopText(*answer.stop));
  }
  json.key("drawn");
  json.number(static_cast<long long>(answer.drawn));
  json.key("variants");
  json.beginArray();
  for (const GeneratedExercise& exercise : answer.variants) {
    const Answers& answers = exercise.answers;
    const design::Schema& schema = answers.schema;
    // Writes `key` and then an array of {left, right} objects, each side a list of names.
    const auto dependencies = [&](const char* key,
                                  const std::vector<Dependency>& list) {
      json.key(key);
      json.beginArray();
      for (const Dependency& d : list) {
        json.beginObject();
        json.key("left");
        json.strings(schema.namesOf(d.left));
        json.key("right");
        json.strings(schema.namesOf(d.right));
        json.endObject();
      }
      json.endArray();
    };
    json.beginObject();
    json.key("text");
    json.string(exercise.text);
    json.key("attributes");
    json.strings(schema.names());
    json.key("keys");
    json.beginArray();
    for (const AttributeSet& key : answers.keys->keys) {
      json.strings(schema.namesOf(key));
    }
    json.endArray();
    json.key("form");
    json.string(answers.normalForms->schema.undecided
                    ? "undecided"
                    : design::formName(answers.normalForms->schema.form));
    dependencies("cover", *answers.cover);
    json.key("closure");
    json.beginObject();
    json.key("of");
    json.strings(schema.namesOf(answers.closure->of));
    json.key("closure");
    json.strings(schema.namesOf(answers.closure->closure));
    json.endObject();
    if (schema.tablesGiven()) {
      json.key("tables");
      json.beginArray();
      for (const AttributeSet& table : schema.tables()) {
        json.strings(schema.namesOf(table));
      }
      json.endArray();
      json.key("lossless");
      json.boolean(answers.lossless->lossless);
      // Lost dependencies are picked by index, since the preservation results line up with the
      // schema's dependencies.
      std::vector<Dependency> lost;
      for (std::size_t d = 0; d < answers.preservation->size(); ++d) {
        if (!(*answers.preservation)[d].preserved) {
          lost.push_back(schema.dependencies()[d]);
        }
      }
      dependencies("lost", lost);
    }
    json.endObject();
  }
  json.endArray();
  json.endObject();
  json.endObject();
}

}  // namespace

void writeGenerated(std::ostream& out, const GenerateAnswer& answer,
                    Format format) {
  switch (format) {
    case Format::kJson:
      writeGeneratedJson(out, answer);
      return;
    case Format::kMoodle:
      writeMoodle(out, answer);
      return;
    case Format::kGift:
      writeGift(out, answer);
      return;
    case Format::kLatex:
    case Format::kMarkdown: {
      // The pointers point into `answer.variants`, which outlives this call.
      std::vector<const Answers*> answers;
      for (const GeneratedExercise& exercise : answer.variants) {
        answers.push_back(&exercise.answers);
      }
      writeExerciseSheet(out, answer.title, answers,
                         format == Format::kLatex ? DocumentFormat::kLatex
                                                  : DocumentFormat::kMarkdown);
      return;
    }
    // Pictures are diagram's; the request refuses them here.
    case Format::kSvg:
    case Format::kDot:
    case Format::kTikz:
    case Format::kMermaid:
    case Format::kText:
      // Each variant's text is written under a "# exercise v of n" line, with a blank line before
      // every one after the first.
      for (std::size_t v = 0; v < answer.variants.size(); ++v) {
        if (v > 0) out << "\n";
        out << "# exercise " << v + 1 << " of " << answer.variants.size()
            << "\n"
            << answer.variants[v].text;
      }
      return;
  }
}

}  // namespace fdtools::report
