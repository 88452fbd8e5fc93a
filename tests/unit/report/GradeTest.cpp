// Grading checked against the definitions on random exercises and random
// answers, right ones and ones made wrong as students make them, then the
// sheet-level rules (points, questions left out, unreadable sections) and
// the writers' shapes.
#include "report/Grade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "design/Chase.h"
#include "report/GradeWriter.h"
#include "tests/support/Oracle.h"

namespace fdtools::report {
namespace {

using oracle::closureOf;
using oracle::inside;
using oracle::Mask;
using oracle::MaskFd;

// Joins the attribute names of a mask with no separator, so attributes A and B give "AB". The
// exercise and sheet dependency lines use this form, and so do question names such as "closure
// AB".
std::string side(Mask mask) {
  std::string text;
  for (const std::string& name : oracle::letters(mask)) text += name;
  return text;
}

// Builds an exercise from masks. R covers every bit below n, so n = 3 gives the mask 0b111. Each
// table mask becomes R1, R2, … in order, and each dependency gets a line of its own.
std::string exerciseText(int n, const std::vector<Mask>& tables,
                         const std::vector<MaskFd>& fds) {
  std::string text = "R(" + oracle::joined(oracle::letters((1u << n) - 1)) +
                     ")\n";
  for (std::size_t t = 0; t < tables.size(); ++t) {
    text += "R" + std::to_string(t + 1) + "(" +
            oracle::joined(oracle::letters(tables[t])) + ")\n";
  }
  for (const MaskFd& fd : fds) {
    text += side(fd.left) + " -> " + side(fd.right) + "\n";
  }
  return text;
}

// The request is taken by value so the command can be forced to grading without the caller setting
// it. An error is recorded as a test failure, but the grades are still returned.
Grades gradeOne(const std::string& exercise, const std::string& sheet,
                Request request = {}) {
  request.command = Command::kGrade;
  const GradeOutcome outcome =
      grade(exercise, {{"sheet", sheet, ""}}, request);
  EXPECT_FALSE(outcome.error) << outcome.error->message;
  return outcome.grades;
}

// Returns the first criterion with this name under the first matching question, or a null pointer
// when there is none.
const GradedCriterion* criterion(const GradedAnswer& answer,
                                 const std::string& question,
                                 const std::string& name) {
  for (const GradedQuestion& q : answer.questions) {
    if (q.question != question) continue;
    for (const GradedCriterion& c : q.criteria) {
      if (c.name == name) return &c;
    }
  }
  return nullptr;
}

// Every criterion's verdict against brute force, on sheets whose answers
// are right or wrong in the ways students get them wrong.
TEST(Grade, EveryVerdictAsDefined) {
  // A fixed seed makes the 300 rounds repeat exactly from run to run.
  oracle::RandomSchemas random(71);
  // These count rounds with each kind of wrong answer. The checks at the end need more than 30 of
  // each, so failing verdicts are tested and not just passing ones.
  int wrongKeys = 0;
  int wrongCovers = 0;
  int lossy = 0;
  int lost = 0;
  int notForm = 0;
  for (int round = 0; round < 300; ++round) {
    const int n = random.between(2, 6);
    const Mask universe = (1u << n) - 1;
    std::vector<MaskFd> fds;
    for (int f = random.between(1, 6); f > 0; --f) {
      Mask left = random.subset(n, 1, 2);
      fds.push_back({left, random.subset(n, 1, 2)});
    }
    std::vector<Mask> tables;
    for (int t = random.between(1, 3); t > 0; --t) {
      tables.push_back(random.subset(n, 1, 4));
    }
    // The true candidate keys, found by brute force, against which the claimed ones are scored.
    const std::vector<Mask> keys = oracle::bruteKeys(universe, fds);
    std::string sheet = "# student s" + std::to_string(round) + "\n";

    // Keys: each kept, left out, cut by an attribute or grown by one.
    std::vector<Mask> claimedKeys;
    // Each true key gets one of six outcomes. Case 0 leaves it out, case 1 cuts attribute a, case
    // 2 adds a, and cases 3 to 5 keep it as is. So about half the keys pass unchanged.
    for (const Mask key : keys) {
      const int a = random.between(0, n - 1);
      switch (random.between(0, 5)) {
        case 0:
          break;
        case 1:
          // The popcount guard keeps a one-attribute key from becoming empty. When a is not in the
          // key, the mask is unchanged and the claim is still right. Case 2 works the same way
          // when a is already present.
          if (std::popcount(key) > 1) claimedKeys.push_back(key & ~(1u << a));
          break;
        case 2:
          claimedKeys.push_back(key | (1u << a));
          break;
        default:
          claimedKeys.push_back(key);
      }
    }
    // If every key was left out, the sheet has no keys line, and the keys check below is skipped.
    if (!claimedKeys.empty()) {
      sheet += "keys:";
      for (std::size_t k = 0; k < claimedKeys.size(); ++k) {
        // The first brace follows a space and later ones follow a comma, e.g. " {…}, {…}".
        sheet += (k ? ", {" : " {") + oracle::joined(oracle::letters(claimedKeys[k])) + "}";
      }
      sheet += "\n";
    }
    // A closure, right or one attribute off.
    const Mask of = random.subset(n, 1, 2);
    Mask claimedClosure = closureOf(of, fds);
    // XOR flips one attribute, adding it if absent or removing it if present, so the claim is one
    // attribute off.
    if (random.between(0, 1) == 0) claimedClosure ^= 1u << random.between(0, n - 1);
    // The flip can empty the claim only when the closure has one attribute. That closure must be
    // `of` itself, so the replacement is the true closure.
    if (claimedClosure == 0) claimedClosure = of;
    sheet += "closure " + side(of) + ": " + side(claimedClosure) + "\n";
    // A cover: the dependencies as given (often not minimal), one dropped
    // or one grown on the left now and then.
    std::vector<MaskFd> cover = fds;
    // Only dropped while more than one remains, so the cover never empties and front() below is
    // always valid.
    if (random.between(0, 2) == 0 && cover.size() > 1) cover.pop_back();
    // The added attribute may already be on the left, which changes nothing, or may make the
    // dependency's left side extraneous.
    if (random.between(0, 2) == 0) cover.front().left |= 1u << random.between(0, n - 1);
    sheet += "cover:\n";
    for (const MaskFd& fd : cover) sheet += "  " + side(fd.left) + " -> " + side(fd.right) + "\n";
    const char* const forms[] = {"1NF", "2NF", "3NF", "BCNF", "4NF"};
    const std::string claimedForm = forms[random.between(0, 4)];
    sheet += "form: " + claimedForm + "\n";
    // The decomposition: the exercise's tables, or them with one more.
    std::vector<Mask> proposed = tables;
    // The extra table may repeat attributes already covered. It is a random subset of one to three
    // attributes.
    if (random.between(0, 1) == 0) proposed.push_back(random.subset(n, 1, 3));
    sheet += "decomposition:\n";
    for (std::size_t t = 0; t < proposed.size(); ++t) {
      sheet += "  S" + std::to_string(t + 1) + "(" + oracle::joined(oracle::letters(proposed[t])) + ")\n";
    }

    const Grades grades = gradeOne(exerciseText(n, tables, fds), sheet);
    ASSERT_EQ(grades.answers.size(), 1u);
    const GradedAnswer& answer = grades.answers.front();
    ASSERT_FALSE(answer.error) << *answer.error;
    // Any failure below prints the exercise and the sheet it came from.
    SCOPED_TRACE(exerciseText(n, tables, fds) + "--\n" + sheet);

    // Keys: exactly the candidate keys; found minus wrong, over the keys.
    if (!claimedKeys.empty()) {
      const GradedCriterion* graded = criterion(answer, "keys", "keys");
      ASSERT_NE(graded, nullptr);
      int found = 0;
      int wrong = 0;
      // Replays the scoring. A claim counts as found only the first time it names a true key;
      // repeats and non-keys count as wrong. Example: keys {AB, C}, claims AB, AB, D give found 1,
      // wrong 2, points max(0, −1)/2 = 0.
      for (std::size_t k = 0; k < claimedKeys.size(); ++k) {
        const bool repeat = std::find(claimedKeys.begin(), claimedKeys.begin() + k,
                                      claimedKeys[k]) != claimedKeys.begin() + k;
        const bool key = std::find(keys.begin(), keys.end(), claimedKeys[k]) != keys.end();
        if (key && !repeat) ++found; else ++wrong;
      }
      // Passing needs no wrong claim and every key found. The points are a share of the keys and
      // never drop below zero.
      const bool right = wrong == 0 && found == static_cast<int>(keys.size());
      EXPECT_EQ(graded->passed, right);
      EXPECT_DOUBLE_EQ(graded->points,
                       std::max(0, found - wrong) / static_cast<double>(keys.size()));
      wrongKeys += !right;
    }
    const GradedCriterion* closure =
        criterion(answer, "closure " + side(of), "closure");
    ASSERT_NE(closure, nullptr);
    // The closure passes exactly when the claimed mask equals the true closure.
    EXPECT_EQ(closure->passed, claimedClosure == closureOf(of, fds));

    // The cover, property by property.
    bool equivalent = true;
    for (const MaskFd& fd : fds) equivalent &= inside(fd.right, closureOf(fd.left, cover));
    for (const MaskFd& fd : cover) equivalent &= inside(fd.right, closureOf(fd.left, fds));
    bool single = true;
    bool noExtraneous = true;
    bool noRedundant = true;
    for (std::size_t i = 0; i < cover.size(); ++i) {
      single &= std::popcount(cover[i].right) == 1;
      // An attribute on the left is extraneous when the right side still follows from the left
      // without it, using the cover's own dependencies.
      for (int a = 0; a < n; ++a) {
        if ((cover[i].left >> a & 1u) == 0) continue;
        noExtraneous &= !inside(cover[i].right,
                                closureOf(cover[i].left & ~(1u << a), cover));
      }
      // A dependency is redundant when its right side still follows from the left once the
      // dependency itself is removed from the cover.
      std::vector<MaskFd> rest = cover;
      rest.erase(rest.begin() + static_cast<long>(i));
      noRedundant &= !inside(cover[i].right, closureOf(cover[i].left, rest));
    }
    EXPECT_EQ(criterion(answer, "cover", "equivalent")->passed, equivalent);
    EXPECT_EQ(criterion(answer, "cover", "single-right-side")->passed, single);
    EXPECT_EQ(criterion(answer, "cover", "no-extraneous-attribute")->passed, noExtraneous);
    EXPECT_EQ(criterion(answer, "cover", "no-redundant-dependency")->passed, noRedundant);
    wrongCovers += !(equivalent && single && noExtraneous && noRedundant);

    // The form of R; 4NF is as right as BCNF without MVDs.
    const std::string truth = oracle::bruteForm(universe, fds);
    // The exercises here have no MVDs, so 4NF is accepted wherever the true form is BCNF.
    EXPECT_EQ(criterion(answer, "form", "form")->passed,
              claimedForm == truth || (truth == "BCNF" && claimedForm == "4NF"));

    // The decomposition.
    std::vector<design::AttributeSet> sets;
    Mask covered = 0;
    for (const Mask t : proposed) {
      sets.push_back(oracle::toSet(n, t));
      covered |= t;
    }
    // Lossless needs the proposed tables to cover every attribute of R before the chase is even
    // asked. A table set that misses one fails without chasing.
    const bool lossless =
        covered == universe &&
        design::chase(n, sets, oracle::toDependencies(n, fds)).lossless;
    bool preserving = true;
    // Every given dependency must be preserved by the proposed tables. The mask-based ones are
    // converted to the oracle's Set form for this check.
    for (const MaskFd& fd : fds) {
      oracle::Fd wide{oracle::Set(fd.left), oracle::Set(fd.right)};
      std::vector<oracle::Set> wideTables;
      for (const Mask t : proposed) wideTables.emplace_back(t);
      std::vector<oracle::Fd> wideFds;
      for (const MaskFd& f : fds) wideFds.push_back({oracle::Set(f.left), oracle::Set(f.right)});
      preserving &= oracle::preservedByProjection(wide, wideTables, wideFds);
    }
    bool third = true;
    // Each proposed table is judged on the dependencies projected onto it and must come out 3NF or
    // BCNF.
    for (const Mask t : proposed) {
      const std::string form = oracle::bruteForm(t, oracle::bruteProjection(t, fds));
      third &= form == "3NF" || form == "BCNF";
    }
    EXPECT_EQ(criterion(answer, "decomposition", "lossless")->passed, lossless);
    EXPECT_EQ(criterion(answer, "decomposition", "preserving")->passed, preserving);
    EXPECT_EQ(criterion(answer, "decomposition", "3NF")->passed, third);
    lossy += !lossless;
    lost += !preserving;
    notForm += !third;

    // Every failed criterion says why; the points add up.
    double sum = 0;
    for (const GradedQuestion& q : answer.questions) {
      for (const GradedCriterion& c : q.criteria) {
        // A criterion carries feedback exactly when it fails.
        EXPECT_EQ(c.feedback.empty(), c.passed) << q.question << " " << c.name;
      }
      sum += q.points;
    }
    // The answer's total is the sum of its question points.
    EXPECT_DOUBLE_EQ(sum, answer.points);
  }
  EXPECT_GT(wrongKeys, 30);
  EXPECT_GT(wrongCovers, 30);
  EXPECT_GT(lossy, 30);
  EXPECT_GT(lost, 30);
  EXPECT_GT(notForm, 30);
}

// AB → C and C → D make AB the only key. R1 holds only AB → C, so it is in BCNF, and R2 holds C →
// D with key C. R itself has C → D with C not a superkey and D not prime, so it is not in 3NF.
// Nothing depends on A or B alone, so it is in 2NF. Several cases below rely on these facts.
const char kExercise[] =
    "R(A,B,C,D)\nR1(A,B,C)\nR2(C,D)\nAB -> C\nC -> D\n";

// How a sheet is read and scored, case by case.
TEST(Grade, SheetRules) {
  // Each case gives the sheet, the points text for readPoints (empty for defaults), the canonical
  // flag, the question and criterion looked up, and the expected verdict, points and maximum.
  struct Case {
    const char* what;
    std::string sheet;
    std::string points;
    bool canonical;
    std::string question;
    std::string criterion;
    bool passed;
    double earned;
    double max;
    std::string feedback;  // a part of it
  };
  // Worked scores: "AB, C" finds 1 and gets 1 wrong, so max(0, 0) = 0 of 1. "keys=2" gives the
  // whole 2. "cover=2" spread over the cover's four criteria gives 0.5 each, and naming a
  // criterion overrides that share.
  const std::vector<Case> cases = {
      {"a key's share", "keys: AB", "keys=2", false, "keys", "keys", true, 2, 2, ""},
      {"a wrong key costs a found one", "keys: AB, C", "", false, "keys", "keys",
       false, 0, 1, "{C} is not a key"},
      {"a superkey", "keys: ABC", "", false, "keys", "keys", false, 0, 1,
       "{A,B} inside it is already one"},
      {"a name not in R", "keys: AX", "", false, "keys", "keys", false, 0, 1,
       "line 1: X is not an attribute of R"},
      {"a section that cannot be read", "form: 5NF", "", false, "form", "form",
       false, 0, 1, "line 1: cannot read the form 5NF"},
      {"a table the exercise lacks", "form R7: BCNF", "", false, "form R7", "form",
       false, 0, 1, "no table R7"},
      {"a table's form", "form R2: BCNF", "", false, "form R2", "form", true, 1, 1, ""},
      {"4NF for BCNF without MVDs", "form R2: 4NF", "", false, "form R2", "form",
       true, 1, 1, ""},
      {"a form too high", "form: BCNF", "", false, "form", "form", false, 0, 1,
       "not in BCNF, only in 2NF"},
      {"a form too low", "form R1: 3NF", "", false, "form R1", "form", false, 0, 1,
       "is in BCNF, a higher form than 3NF"},
      {"the closure in another order", "closure BA: {A,B,C,D}", "", false,
       "closure AB", "closure", true, 1, 1, ""},
      {"a closure that misses", "closure AB: ABC", "", false, "closure AB",
       "closure", false, 0, 1, "misses {D}, which {C} -> {D} adds"},
      {"a question's points shared", "cover:\n AB -> C\n C -> D", "cover=2",
       false, "cover", "equivalent", true, 0.5, 0.5, ""},
      {"a criterion's own points", "cover:\n AB -> C\n C -> D",
       "cover=2,equivalent=3", false, "cover", "equivalent", true, 3, 3, ""},
      {"merged right sides", "cover: AB -> CD\n C -> D", "", false, "cover",
       "single-right-side", false, 0, 1, "more than one attribute"},
      {"a canonical cover's extra attribute", "cover: AB -> CD\n C -> D", "",
       true, "cover", "no-redundant-dependency", false, 0, 1,
       "D is extraneous on the right of {A,B} -> {C,D}"},
      {"an extraneous attribute", "cover: AB -> C\n AC -> D\n C -> D", "",
       false, "cover", "no-extraneous-attribute", false, 0, 1,
       "A is extraneous in {A,C} -> {D}: {C}+ = {C,D} already holds {D}"},
      {"a lossy decomposition", "decomposition:\n S1(A,B)\n S2(C,D)", "",
       false, "decomposition", "lossless", false, 0, 1, "the join adds"},
      {"a lost dependency", "decomposition:\n S1(A,B,D)\n S2(A,B,C)", "", false,
       "decomposition", "preserving", false, 0, 1, "{C} -> {D} is lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Request request;
    request.canonical = c.canonical;
    // Points are parsed only when the case gives some. Otherwise the request keeps its defaults.
    if (!c.points.empty()) {
      std::string error;
      ASSERT_TRUE(readPoints(c.points, request.points, error)) << error;
    }
    const Grades grades = gradeOne(kExercise, c.sheet, request);
    const GradedCriterion* graded =
        criterion(grades.answers.front(), c.question, c.criterion);
    ASSERT_NE(graded, nullptr);
    EXPECT_EQ(graded->passed, c.passed);
    EXPECT_DOUBLE_EQ(graded->points, c.earned);
    EXPECT_DOUBLE_EQ(graded->maxPoints, c.max);
    // An empty fragment is found at position 0, so cases that pass need no feedback text.
    EXPECT_NE(graded->feedback.find(c.feedback), std::string::npos)
        << graded->feedback;
  }
}

// Four sheets: one answers keys twice, one has a stray line, one failed to open, and one holds no
// answer at all.
TEST(Grade, EveryAnswerListsTheQuestionsAsked) {
  Request request;
  request.command = Command::kGrade;
  // The points line in the exercise makes the decomposition worth 3.
  const std::string exercise = std::string("# points: decomposition=3\n") + kExercise;
  const GradeOutcome outcome = grade(
      exercise,
      {{"a", std::string("# student 1\nkeys: AB\nkeys: AB\n"), ""},
       {"b", std::string("stray\nclosure A: A\n"), ""},
       {"c", std::nullopt, "No such file or directory"},
       {"d", std::string("nothing here\n"), ""}},
      request);
  ASSERT_FALSE(outcome.error);
  const Grades& grades = outcome.grades;
  // No sheet answers the decomposition; it still appears, as the exercise's points line names it.
  EXPECT_EQ(grades.questions,
            (std::vector<std::string>{"keys", "closure A", "decomposition"}));
  for (const GradedAnswer& answer : grades.answers) {
    ASSERT_EQ(answer.questions.size(), 3u) << answer.file;
    // Every answer, even an unreadable one, lists all three questions: 1 for keys, 1 for the
    // closure and 3 for the decomposition make 5.
    EXPECT_DOUBLE_EQ(answer.maxPoints, 5);
  }
  EXPECT_EQ(grades.answers[0].student, "1");
  EXPECT_NE(grades.answers[0].warnings.at(0).find("answered again"),
            std::string::npos);
  // Sheet b left the keys out, so that question is graded as not answered rather than dropped.
  EXPECT_EQ(grades.answers[1].questions[0].criteria[0].feedback, "not answered");
  EXPECT_TRUE(grades.answers[1].questions[1].criteria[0].passed);
  EXPECT_NE(grades.answers[1].warnings.at(0).find("line 1"), std::string::npos);
  // With sheet c unread and sheet d lacking answers, the grades as a whole are marked unreadable.
  EXPECT_TRUE(grades.unreadable);
  EXPECT_NE(grades.answers[2].error->find("cannot read c"), std::string::npos);
  EXPECT_NE(grades.answers[3].error->find("no answers"), std::string::npos);
}

// A sheet without labels is an input file, as answers were written before:
// its dependencies the cover, its tables the decomposition, and said so.
TEST(Grade, UnlabelledSheetIsAnInputFile) {
  // The sheet has no labels, so its dependencies become the cover and its tables the
  // decomposition, and a warning says so.
  const Grades grades =
      gradeOne(kExercise, "R1(A,B,C)\nR2(C,D)\nAB -> C\nC -> D\nC ->> D\n");
  const GradedAnswer& answer = grades.answers.front();
  EXPECT_EQ(grades.questions,
            (std::vector<std::string>{"cover", "decomposition"}));
  EXPECT_NE(answer.warnings.at(0).find("no labels"), std::string::npos);
  // An MVD has no place in a cover.
  EXPECT_NE(criterion(answer, "cover", "equivalent")->feedback.find(
                "a multivalued dependency in a cover"),
            std::string::npos);
  EXPECT_TRUE(criterion(answer, "decomposition", "lossless")->passed);
  // A sheet with neither labels nor a readable input gets an error instead of grades.
  const Grades unreadable = gradeOne(kExercise, "A,B\n\nA B C\n");
  EXPECT_NE(unreadable.answers.front().error->find("does not read as an input"),
            std::string::npos);
}

TEST(Grade, PointsThatCannotBeRead) {
  // Each malformed points text, with a fragment of the message it must give.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"keys", "write them as keys=2"},
      {"keys=two", "two is not a number"},
      {"keys=-1", "-1 is not a number"},
      {"keys=1 cover=2", "separate them with commas"},
      {"kees=1", "no such question or criterion"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<std::pair<std::string, double>> points;
    std::string error;
    EXPECT_FALSE(readPoints(text, points, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  std::vector<std::pair<std::string, double>> points;
  std::string error;
  // Semicolons also separate entries, a question name may contain a comma, and zero points are
  // allowed where −1 is not.
  ASSERT_TRUE(readPoints("closure Student,Course=1.5; lossless=0", points, error));
  EXPECT_EQ(points, (std::vector<std::pair<std::string, double>>{
                        {"closure Student,Course", 1.5}, {"lossless", 0}}));
  Request request;
  const GradeOutcome outcome =
      grade(std::string("# points: keys=x\n") + kExercise, {}, request);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->lineNumber, 1);
}

TEST(Grade, WritersCarryEveryCriterion) {
  // Keys "AB, C" earns 0. S1(A,B), S2(C,D) is lossy and loses AB → C, but both tables are in 3NF.
  // So the total is 1 of a maximum of 4.
  const Grades grades = gradeOne(
      kExercise, "# student \"Ann\", B\nkeys: AB, C\ndecomposition:\n S1(A,B)\n S2(C,D)\n");
  std::ostringstream json;
  writeGradesJson(json, grades);
  const auto parsed = nlohmann::json::parse(json.str());
  const auto& answer = parsed["grade"]["answers"][0];
  EXPECT_EQ(answer["student"], "\"Ann\", B");
  EXPECT_EQ(answer["error"], nullptr);
  EXPECT_EQ(answer["questions"][1]["criteria"][0]["name"], "lossless");
  EXPECT_EQ(answer["questions"][1]["criteria"][0]["witness"]["columns"].size(), 4u);
  EXPECT_EQ(answer["points"], 1);

  std::ostringstream csv;
  writeGradebookCsv(csv, grades);
  // The student field is quoted because it holds a comma and quotes, and its quotes are doubled.
  // Rows end in CRLF.
  EXPECT_EQ(csv.str(),
            "file,student,keys,decomposition,total,max,warnings,error\r\n"
            "sheet,\"\"\"Ann\"\", B\",0,1,1,4,,\r\n");

  std::ostringstream results;
  writeGradescopeResults(results, grades.answers.front());
  const auto gradescope = nlohmann::json::parse(results.str());
  EXPECT_EQ(gradescope["score"], 1);
  ASSERT_EQ(gradescope["tests"].size(), 4u);
  // Tests are listed criterion by criterion: keys first at index 0, then the decomposition's
  // lossless check.
  EXPECT_EQ(gradescope["tests"][1]["name"], "decomposition: lossless");
  EXPECT_EQ(gradescope["tests"][1]["max_score"], 1);
  EXPECT_EQ(gradescope["tests"][1]["status"], "failed");
}

}  // namespace
}  // namespace fdtools::report
