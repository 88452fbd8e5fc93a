// The shared option cases (tests/options/cases.json) through the command
// line: each case's options written as flags, as a user would type them,
// and the outcome compared with the one the page and Python must give too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Program.h"
#include "report/Request.h"

namespace fdtools::cli {
namespace {

using report::OptionInfo;

// The option of that name that `command` takes (two commands may give
// one name to two options), else the first of the name.
const OptionInfo& optionNamed(const std::string& name,
                              const std::string& command) {
  const OptionInfo* first = nullptr;
  for (const OptionInfo& option : report::options()) {
    if (name != option.name) continue;
    if (report::takesOption(option, *report::commandNamed(command))) {
      return option;
    }
    if (first == nullptr) first = &option;
  }
  if (first != nullptr) return *first;
  ADD_FAILURE() << "no option " << name;
  return report::options().front();
}

// The words of `options` on a command line; the closure's names after the
// file, as its positional argument.
void addWords(const std::string& command, const nlohmann::json& options,
              std::vector<std::string>& words,
              std::vector<std::string>& trailing) {
  for (const auto& [name, value] : options.items()) {
    const OptionInfo& option = optionNamed(name, command);
    const std::string text = value.get<std::string>();
    const std::string spelled = report::optionSpelling(option, text);
    if (option.kind == OptionInfo::Kind::kPositional) {
      trailing.push_back(text);
    } else if (option.kind == OptionInfo::Kind::kFlag ||
               (option.offeredAsFlags() && spelled != "--" + name)) {
      ASSERT_EQ(text == "true" || option.kind != OptionInfo::Kind::kFlag, true);
      words.push_back(spelled);
    } else {
      words.push_back(spelled);
      words.push_back(text);
    }
  }
}

TEST(OptionCasesTest, TheCommandLineAnswersEachCaseAsThePageAndPythonDo) {
  std::ifstream file(FDTOOLS_OPTION_CASES);
  ASSERT_TRUE(file) << FDTOOLS_OPTION_CASES;
  const nlohmann::json all = nlohmann::json::parse(file);
  const std::filesystem::path input =
      std::filesystem::temp_directory_path() / "fdtools-option-cases.txt";
  std::ofstream(input, std::ios::binary) << all["input"].get<std::string>();
  int run = 0;
  for (const nlohmann::json& c : all["cases"]) {
    if (!c.value("cli", true)) continue;
    ++run;
    std::vector<std::string> words = {"fdtools",
                                      c["command"].get<std::string>()};
    std::vector<std::string> trailing;
    addWords(c["command"].get<std::string>(), c["options"], words, trailing);
    const std::string command = c["command"].get<std::string>();
    bool inputTaken = true;
    for (const auto& info : report::commands()) {
      if (command == info.name) inputTaken = !info.noInput;
    }
    if (inputTaken) words.push_back(input.string());
    if (c.value("second", false)) words.push_back(input.string());
    words.insert(words.end(), trailing.begin(), trailing.end());
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
    const std::string expected = c["outcome"].get<std::string>();
    const std::string said = c.dump();
    if (expected == "ok") {
      EXPECT_NE(status, 2) << said << "\n" << err.str();
    } else {
      EXPECT_EQ(status, 2) << said;
      EXPECT_EQ(err.str(), "fdtools: " + expected + " (see fdtools --help)\n")
          << said;
    }
  }
  EXPECT_GT(run, 20);
  std::filesystem::remove(input);
}

}  // namespace
}  // namespace fdtools::cli
