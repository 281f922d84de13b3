// Messages printed just before a screen that clears the terminal reach it
// and stay long enough to be read: the reload offer's missing log and the
// Insert screen's refusal; and a terminal the program cannot use is named.
#include <gtest/gtest.h>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using MessagesSeenE2eTest = ProgramTest;

TEST_F(MessagesSeenE2eTest, TheMissingLogLinesAreSeenBeforeTheMainScreen) {
  // The crash flag set (the single 1.0), but no emergency log beside it.
  terminal->writeFile("error.tmi", std::string("\x00\x00\x80\x3f", 4));
  // How long the lines stay is what is tested: the program's own timings.
  terminal->setTimeScale("1");
  startProgram();
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("1");
  ASSERT_TRUE(terminal->waitForText(" Sorry, the log file 'irgent.log' could not be found."));
  EXPECT_TRUE(showsText(terminal->rows(), " The program could not load the saved file."));
  ASSERT_TRUE(terminal->waitForRow(18, kPromptRow));
  EXPECT_FALSE(showsText(terminal->rows(), "irgent.log"));
}

TEST_F(MessagesSeenE2eTest, TheInsertRefusalIsSeenBeforeTheScreenAfterIt) {
  terminal->setTimeScale("1");
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("5");
  enterLine("edit");
  ASSERT_TRUE(terminal->waitForText(" Input number to choose."));
  terminal->type("4");
  ASSERT_TRUE(terminal->waitForText(" 4.Exit"));
  terminal->type("1");
  ASSERT_TRUE(terminal->waitForText(" Insert to :"));
  enterLine("1");
  ASSERT_TRUE(terminal->waitForText(" How many :"));
  enterLine("20000");
  ASSERT_TRUE(terminal->waitForText(" It will over flow !!!"));
  ASSERT_TRUE(terminal->waitFor("the next screen", [](const std::vector<std::string>& rows) {
    return !showsText(rows, " It will over flow !!!");
  }));
}

TEST_F(MessagesSeenE2eTest, AnUnknownTerminalTypeOrOneWithoutCursorMovesIsSaidInOneLine) {
  ASSERT_NO_FATAL_FAILURE(startShell());
  for (const std::string type : {"nosuchterm", "dumb"}) {
    SCOPED_TRACE(type);
    terminal->press({"C-l"});
    enterLine("clear; TERM=" + type + " '" + kProgram + "'; echo \"ended $?\"");
    ASSERT_TRUE(terminal->waitForText("ended 1"));
    const std::vector<std::string> rows = terminal->rows();
    EXPECT_TRUE(showsText(rows, "Tallimor cannot use this terminal (TERM=" + type + ")."));
    EXPECT_FALSE(showsText(rows, "Tallimor 1.5")) << screenText(rows);
  }
}

}  // namespace
}  // namespace tallimor::e2e
