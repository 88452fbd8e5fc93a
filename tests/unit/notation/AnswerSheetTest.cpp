// Answer sheets: each section read as the student wrote it, in any order
// and either notation of sets, and a section that cannot be read kept with
// its line while the others are read all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/AnswerSheet.h"

namespace fdtools::notation {
namespace {

using Names = std::vector<std::string>;

// The passed `true` makes run-together capitals such as AB split into single letters; WordsAsNames
// passes false and keeps Id whole. Sections are kept in the order the text gives them.
TEST(AnswerSheet, ReadsEverySectionInAnyOrder) {
  const AnswerSheet sheet = readAnswerSheet(
      "# student 20231234\n"
      "# another comment\n"
      "decomposition:\n"
      "  R1(A, B, C)\n"
      "  R2 = AD   # the rest\n"
      "closure AB: ABCE\n"
      "keys: AB, {B, D}\n"
      "cover: A -> B\n"
      "\n"
      "  B -> C\r\n"
      "form: bcnf\n"
      "Form R1 : 3 NF\n"
      "{B}+ = {B, C}\n",
      true);
  EXPECT_EQ(sheet.student, "20231234");
  EXPECT_FALSE(sheet.strayLine.has_value());
  // Seven sections, for these reasons. The blank line and the CR LF inside the cover do not end
  // it. "Form R1 : 3 NF" opens a section of its own. "{B}+ = {B, C}" is taken as a closure section
  // with no label word.
  ASSERT_EQ(sheet.sections.size(), 7u);
  // The streamed message is built only when the expectation fails, so `error->message` is read
  // only when an error is there.
  for (const AnswerSection& section : sheet.sections) {
    EXPECT_FALSE(section.error.has_value())
        << section.question << ": " << section.error->message;
  }
  // One decomposition takes both table notations, R1(A, B, C) and R2 = AD, and drops the trailing
  // `#` comment of R2's line.
  const AnswerSection& tables = sheet.sections[0];
  EXPECT_EQ(tables.question, "decomposition");
  EXPECT_EQ(tables.read.tables,
            (std::vector<Names>{{"A", "B", "C"}, {"A", "D"}}));
  EXPECT_EQ(tables.read.tableNames, (Names{"R1", "R2"}));
  const AnswerSection& closure = sheet.sections[1];
  // The question is stored normalised, as the label word followed by the set it asks about.
  EXPECT_EQ(closure.question, "closure AB");
  EXPECT_EQ(closure.of, (Names{"A", "B"}));
  EXPECT_EQ(closure.closure, (Names{"A", "B", "C", "E"}));
  EXPECT_EQ(sheet.sections[2].keys,
            (std::vector<Names>{{"A", "B"}, {"B", "D"}}));
  const AnswerSection& cover = sheet.sections[3];
  ASSERT_EQ(cover.read.dependencies.size(), 2u);
  EXPECT_EQ(cover.read.dependencies[1].left, (Names{"B"}));
  EXPECT_EQ(cover.read.dependencies[1].right, (Names{"C"}));
  // Form answers are normalised: "bcnf" becomes BCNF and "3 NF" becomes 3NF. The label "Form R1"
  // is kept lower-cased as "form R1".
  EXPECT_EQ(sheet.sections[4].form, "BCNF");
  EXPECT_EQ(sheet.sections[4].question, "form");
  EXPECT_EQ(sheet.sections[5].form, "3NF");
  EXPECT_EQ(sheet.sections[5].question, "form R1");
  // A closure written as {B}+ takes the question "closure B", with the set taken from inside its
  // braces.
  EXPECT_EQ(sheet.sections[6].question, "closure B");
  EXPECT_EQ(sheet.sections[6].closure, (Names{"B", "C"}));
}

TEST(AnswerSheet, WordsAsNames) {
  const AnswerSheet sheet = readAnswerSheet(
      "# Ann Smith\n"
      "keys: {Id, Course}; {Email, Course}\n"
      "closure: {Id}+ = {Id, Name}\n",
      false);
  EXPECT_EQ(sheet.student, "Ann Smith");
  ASSERT_EQ(sheet.sections.size(), 2u);
  EXPECT_EQ(sheet.sections[0].keys,
            (std::vector<Names>{{"Id", "Course"}, {"Email", "Course"}}));
  EXPECT_EQ(sheet.sections[1].question, "closure Id");
  EXPECT_EQ(sheet.sections[1].closure, (Names{"Id", "Name"}));
}

TEST(AnswerSheet, UnreadableSectionsKeepTheirLineAndSpareTheOthers) {
  const struct {
    const char* section;
    int line;
    const char* message;
  } cases[] = {
      {"keys:", 2, "no keys given"},
      {"keys: AB, A -> B", 2,
       "cannot read the key A -> B: write keys as AB, BD or {A, B}, {B, D}"},
      {"closure: ABC", 2,
       "whose closure is it: write closure AB: ABCE or {A,B}+ = {A,B,C,E}"},
      {"closure AB:", 2, "no closure given"},
      {"form: third", 2,
       "cannot read the form third: write 1NF, 2NF, 3NF, BCNF or 4NF"},
      {"cover:\n  A -> B\n  A B C\n", 4, "neither a relation nor a dependency"},
      {"cover:", 2, "no dependencies given"},
      {"decomposition:\n  R1(A, B)\n  A -> B\n", 4,
       "a dependency among the tables: A -> B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    const AnswerSheet sheet = readAnswerSheet(
        std::string("# s1\n") + c.section + "\nform: 3NF\n", true);
    ASSERT_EQ(sheet.sections.size(), 2u);
    ASSERT_TRUE(sheet.sections[0].error.has_value());
    EXPECT_EQ(sheet.sections[0].error->lineNumber, c.line);
    // Only a prefix is compared, so an error message may carry more text after the part checked
    // here.
    EXPECT_EQ(sheet.sections[0].error->message.substr(
                  0, std::string(c.message).size()),
              c.message);
    EXPECT_FALSE(sheet.sections[1].error.has_value());
    EXPECT_EQ(sheet.sections[1].form, "3NF");
  }
}

// A line before any label is kept as the stray line, with its number. The labelled section after
// it is still read.
TEST(AnswerSheet, LinesBeforeAnyLabelAreStray) {
  const AnswerSheet sheet = readAnswerSheet("AB, BD\nkeys: AB\n", true);
  ASSERT_TRUE(sheet.strayLine.has_value());
  EXPECT_EQ(sheet.strayLine->lineNumber, 1);
  ASSERT_EQ(sheet.sections.size(), 1u);
  EXPECT_EQ(sheet.sections[0].keys, (std::vector<Names>{{"A", "B"}}));
}

}  // namespace
}  // namespace fdtools::notation
