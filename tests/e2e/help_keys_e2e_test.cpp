// Home and End in a help program, in every form terminals send them, tmux's
// ESC [ 1 ~ and ESC [ 4 ~ among them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using HelpKeysE2eTest = ProgramTest;

TEST_F(HelpKeysE2eTest, HomeAndEndInEveryFormTurnToTheFirstAndLastPage) {
  startProgram();
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("2");
  ASSERT_TRUE(terminal->waitForText(" Page 1 of "));
  std::smatch found;
  std::string pageRow;
  for (const std::string& row : terminal->rows()) {
    if (row.find(" Page 1 of ") != std::string::npos) pageRow = row;
  }
  ASSERT_TRUE(std::regex_search(pageRow, found, std::regex(" Page 1 of ([0-9]+)")));
  const std::string count = found[1];
  ASSERT_NE(count, "1") << "Home and End need more than one page";

  const struct {
    std::vector<std::string> home;
    std::vector<std::string> end;
  } forms[] = {
      {{"1b", "5b", "31", "7e"}, {"1b", "5b", "34", "7e"}},  // ESC [ 1 ~, ESC [ 4 ~
      {{"1b", "5b", "48"}, {"1b", "5b", "46"}},              // ESC [ H, ESC [ F
      {{"1b", "4f", "48"}, {"1b", "4f", "46"}},              // ESC O H, ESC O F
      {{"1b", "5b", "37", "7e"}, {"1b", "5b", "38", "7e"}},  // ESC [ 7 ~, ESC [ 8 ~
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.home[2]);
    terminal->sendBytes(form.end);
    ASSERT_TRUE(terminal->waitForText(" Page " + count + " of " + count));
    terminal->sendBytes(form.home);
    ASSERT_TRUE(terminal->waitForText(" Page 1 of " + count));
  }
}

}  // namespace
}  // namespace tallimor::e2e
