// One wording: the sentences that JSON carries as "text" are the ones the
// text output shows, step for step and reason for reason, so that the page
// and the Python package say what the command says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report/JsonWriter.h"
#include "report/Pipeline.h"
#include "report/TextWriter.h"
#include "tests/support/Oracle.h"

namespace fdtools::report {
namespace {

using oracle::Mask;
using oracle::MaskFd;

// The schema in the strict format, attributes named by letters.
std::string inputOf(const oracle::SmallSchema& schema) {
  const auto line = [](Mask set) {
    std::string text;
    for (const std::string& name : oracle::letters(set)) {
      text += (text.empty() ? "" : ",") + name;
    }
    return text;
  };
  std::string text;
  for (const Mask table : schema.tables) text += line(table) + "\n";
  text += "\n";
  for (const MaskFd& fd : schema.fds) {
    text += line(fd.left) + "->" + line(fd.right) + "\n";
  }
  return text;
}

// Every "text" of a step, a reason or the input in the JSON, depth first; a
// synthesis starts from its cover, which the text output lists as
// dependencies rather than as a step.
void collectTexts(const nlohmann::ordered_json& value,
                  std::vector<std::string>& out) {
  if (value.is_object()) {
    if (value.value("rule", "") == "cover") return;
    // A list's own sentence says what a worked solution shows in its place.
    const bool list = value.contains("steps") || value.contains("dependencies");
    for (const auto& [key, member] : value.items()) {
      if (key == "text" && list) continue;
      if (key == "text" && member.is_string()) {
        out.push_back(member.get<std::string>());
      } else {
        collectTexts(member, out);
      }
    }
  } else if (value.is_array()) {
    for (const nlohmann::ordered_json& item : value) collectTexts(item, out);
  }
}

// The sentences of the text output, in order: how the input was read, the
// steps and the reasons.
std::vector<std::string> textSentences(const std::string& text) {
  static const std::regex sentence("^(?:step \\d+|.* reason|read as): (.*)$");
  std::vector<std::string> found;
  std::istringstream lines(text);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, match, sentence)) found.push_back(match[1]);
  }
  return found;
}

TEST(Wording, JsonTextsAreTheSentencesOfTheTextOutput) {
  struct Case {
    Command command;
    std::optional<design::NormalFormName> form;
  };
  const Case cases[] = {
      {Command::kCover, {}},
      {Command::kKeys, {}},
      {Command::kClosure, {}},
      {Command::kNormalForms, {}},
      {Command::kLossless, {}},
      {Command::kSynthesize, {}},
      {Command::kSynthesize, design::NormalFormName::kBcnf},
  };
  oracle::RandomSchemas random(52);
  int sentences = 0;
  for (int round = 0; round < 300; ++round) {
    const oracle::SmallSchema schema = random.next(6);
    const std::string input = inputOf(schema);
    for (const Case& c : cases) {
      Request request;
      request.command = c.command;
      request.form = c.form;
      request.steps = true;
      request.attributes = "A";
      const Outcome outcome = run(input, std::nullopt, request);
      // A closure of an attribute the schema lacks is refused alike.
      if (outcome.error) continue;
      std::ostringstream text;
      writeText(text, outcome.answers);
      std::ostringstream json;
      writeJson(json, outcome.answers);
      std::vector<std::string> texts;
      collectTexts(nlohmann::ordered_json::parse(json.str()), texts);
      SCOPED_TRACE(input + commandName(c.command));
      ASSERT_EQ(texts, textSentences(text.str()));
      sentences += static_cast<int>(texts.size());
    }
  }
  EXPECT_GT(sentences, 3000);
}

}  // namespace
}  // namespace fdtools::report
