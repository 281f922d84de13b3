// Giving the terminal back: at the program's end through the exit screen,
// on Ctrl-Z and fg, and while the terminal is too small to show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using TerminalRestoreE2eTest = ProgramTest;

// The terminal modes tmux sees in the pane: alternate screen, application
// cursor keys, visible cursor.
std::string paneModes(TmuxTerminal& terminal) {
  // The answer comes from the tmux server, not from the program, so it tells the pane's real state
  // even when the program is stopped or gone. The word keypad here labels the cursor-key flag.
  return terminal.format(
      "alternate=#{alternate_on} keypad=#{keypad_cursor_flag} cursor=#{cursor_flag}");
}

// The cursor is visible in both sets, so that part only catches a cursor left hidden; the other
// two flags must flip between program and shell.
const std::string kProgramModes = "alternate=1 keypad=1 cursor=1";
const std::string kShellModes = "alternate=0 keypad=0 cursor=1";

TEST_F(TerminalRestoreE2eTest, ExitFromTheFileMenuEndsCleanlyAndGivesTheTerminalBack) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  // Checked while the program runs, so that the shell modes expected at the end prove a change and
  // not a state that never differed.
  EXPECT_EQ(paneModes(*terminal), kProgramModes);
  enterLine("5");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  5"));

  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("7");
  ASSERT_TRUE(terminal->waitForRow(14, " Save it now? Y/N/C(cancel)"));
  // waitForRow counts rows from 1 but the vector counts from 0, so index 12 is row 13, the line
  // just above the question awaited on row 14.
  EXPECT_EQ(terminal->rows()[12], " If the file has not been saved, you may lost your data.");
  terminal->type("n");

  ASSERT_TRUE(terminal->waitForRow(11, "                         Thanks  for  your  using  !!!"));
  std::vector<std::string> rows = terminal->rows();
  EXPECT_EQ(rows[1],
            " -------------------------------- Tallimor 1.5 -------------------------------");
  EXPECT_EQ(rows[3], "                              Applied Program");

  // The closing tune and the pause, then the script reports the end.
  ASSERT_TRUE(terminal->waitForText(kEndedMark));
  // Read again, because the earlier copy still holds the exit screen.
  rows = terminal->rows();
  EXPECT_TRUE(showsText(rows, kEndedMark + " status 0, settings kept yes")) << screenText(rows);
  EXPECT_TRUE(showsText(rows, kBeforeMark)) << "the screen from before the program is back:\n"
                                            << screenText(rows);
  // The exit screen was drawn on the alternate screen, so it has to vanish when the terminal
  // switches back.
  EXPECT_FALSE(showsText(rows, "Thanks  for  your  using")) << screenText(rows);
  EXPECT_EQ(paneModes(*terminal), kShellModes);

  // A directory iterator promises no order, so the names are sorted before they are compared with
  // the list. The tmux socket lies one level up and does not show here.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(terminal->directory())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"error.tmi", "run.sh"}))
      << "leaving writes no file but the crash flag file, created empty at the start";
}

TEST_F(TerminalRestoreE2eTest, CtrlZSuspendsWithTheTerminalRestoredAndFgRedraws) {
  ASSERT_NO_FATAL_FAILURE(startShell());
  // The settings are kept in a variable of the same shell that later runs the comparison, so they
  // must be saved before the program starts and changes them.
  enterLine("echo Before-mark; s0=$(stty -g)");
  enterLine(kProgram);
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("42");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  42"));

  terminal->press({"C-z"});
  ASSERT_TRUE(terminal->waitForText("Stopped"));
  // The shell reports the stop before it prompts again. Waiting for the prompt on the very next
  // row lets the checks below see a settled screen and a shell ready for input.
  ASSERT_TRUE(
      terminal->waitFor("the prompt after the stop", [](const std::vector<std::string>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
          if (rows[i].find("Stopped") != std::string::npos) {
            // Only the first row with the word counts. If it is the last row captured, or the
            // prompt is not there yet, the answer is false and the screen is polled again.
            return i + 1 < rows.size() && rows[i + 1] == "PROMPT$";
          }
        }
        return false;
      }));
  std::vector<std::string> rows = terminal->rows();
  EXPECT_TRUE(showsText(rows, "Before-mark")) << screenText(rows);
  EXPECT_FALSE(showsText(rows, kPromptRow)) << screenText(rows);
  EXPECT_EQ(paneModes(*terminal), kShellModes);
  enterLine("[ \"$(stty -g)\" = \"$s0\" ] && echo Settings-same || echo Settings-changed");
  ASSERT_TRUE(terminal->waitForText("Settings-same"));

  enterLine("fg");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  42"));
  // The value on row 5 can arrive before the rest of the redraw, so the prompt row is awaited too
  // before the whole screen is read.
  ASSERT_TRUE(terminal->waitForRow(18, kPromptRow));
  rows = terminal->rows();
  EXPECT_EQ(rows[1], kMainTitleRow);
  EXPECT_EQ(rows[16], kDashRule);
  EXPECT_EQ(rows[20], kEqualsRule);
  EXPECT_FALSE(showsText(rows, "PROMPT$")) << "the whole screen is redrawn:\n" << screenText(rows);
  EXPECT_EQ(paneModes(*terminal), kProgramModes);

  // It goes on reading where it stopped.
  enterLine("43");
  // Landing on row 6 as value 2 shows that the list and its position outlived the stop.
  ASSERT_TRUE(terminal->waitForRow(6, " 2  :  43"));
}

// Ctrl-S is no flow control while the program runs, before a suspend and
// after it; the shell gets its flow control back at the stop and the end.
TEST_F(TerminalRestoreE2eTest, CtrlSFreezesNothingAndTheShellKeepsItsFlowControl) {
  ASSERT_NO_FATAL_FAILURE(startShell());
  // The answers are built by the shell, so the typed line never reads as one.
  const std::string flowControl = "echo Flow-$(stty -a | tr ' ' '\\n' | grep -cx ixon)";
  // The pipeline puts each word of the settings on its own line and counts the lines that are
  // exactly ixon. The word -ixon does not match, so Flow-1 means flow control is on and Flow-0
  // that it is off.
  enterLine(flowControl);
  ASSERT_TRUE(terminal->waitForText("Flow-1")) << "the pane starts with flow control on";
  // The clear wipes the first Flow-1. The stop brings this screen back, and an old answer left on
  // it would satisfy the later wait at once.
  enterLine("clear; s0=$(stty -g)");
  enterLine(kProgram);
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  // With flow control on, this key would halt the pane's output, the 42 would not appear and the
  // wait below would run out.
  terminal->press({"C-s"});
  enterLine("42");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  42"));

  terminal->press({"C-z"});
  ASSERT_TRUE(terminal->waitForText("Stopped"));
  enterLine("clear; " + flowControl);
  ASSERT_TRUE(terminal->waitForText("Flow-1"));
  enterLine("fg");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  42"));
  // Pressed a second time because fg has to switch flow control off again, after the shell had it
  // back during the stop.
  terminal->press({"C-s"});
  enterLine("43");
  ASSERT_TRUE(terminal->waitForRow(6, " 2  :  43"));

  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("7");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  // Started from a shell and not from the start script, the program leaves no end mark to wait
  // for, so the returned prompt tells the end. The wait may last 20 seconds instead of the default
  // 15.
  ASSERT_TRUE(terminal->waitFor(
      "the shell's prompt after the end",
      [](const std::vector<std::string>& rows) {
        // Searched from the bottom, since the capture can hold empty rows below the prompt.
        auto last =
            std::find_if(rows.rbegin(), rows.rend(), [](const auto& r) { return !r.empty(); });
        return last != rows.rend() && *last == "PROMPT$";
      },
      20000));
  // The typed line reads Settings-$( and so cannot match; only the shell's own answer can show
  // Settings-same.
  enterLine("echo Settings-$([ \"$(stty -g)\" = \"$s0\" ] && echo same || echo changed)");
  ASSERT_TRUE(terminal->waitForText("Settings-same"));
}

TEST_F(TerminalRestoreE2eTest, TooSmallTerminalShowsANoticeUntilMadeLargeAgain) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("42");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  42"));

  // Both sides fall short of the 80 columns and 24 rows that the notice asks for.
  terminal->resize(70, 20);
  ASSERT_TRUE(terminal->waitForText("needs a terminal of at least"));
  std::vector<std::string> rows = terminal->rows();
  // A capture has one line for each pane row, so 20 rows confirm that the resize took hold.
  ASSERT_EQ(rows.size(), 20U);
  EXPECT_TRUE(showsText(rows, "80 columns and 24 rows")) << screenText(rows);
  EXPECT_FALSE(showsText(rows, kPromptRow)) << screenText(rows);

  // Back to the size the terminal started with, so the usual row numbers hold again.
  terminal->resize(80, 25);
  ASSERT_TRUE(terminal->waitForRow(18, kPromptRow));
  rows = terminal->rows();
  EXPECT_EQ(rows[1], kMainTitleRow);
  EXPECT_EQ(rows[4], " 1  :  42");
  EXPECT_FALSE(showsText(rows, "needs a terminal")) << screenText(rows);
  enterLine("43");
  ASSERT_TRUE(terminal->waitForRow(6, " 2  :  43"));
}

}  // namespace
}  // namespace tallimor::e2e

namespace tallimor::e2e {
namespace {

TEST_F(TerminalRestoreE2eTest, AFatalSignalStillGivesTheTerminalBack) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  // The pane runs the start script, whose child is the supervisor, whose
  // child is the program.
  const std::string script = terminal->format("#{pane_pid}");
  // Restricting the search to children of the script with exactly this name finds the supervisor
  // and leaves out its own child and programs of other tests.
  CommandResult supervisor = runCommand({"pgrep", "-P", script, "-x", "tallimor"});
  ASSERT_EQ(supervisor.status, 0);
  // pgrep ends its output with a newline, which must go before the number serves as an argument
  // below.
  while (!supervisor.output.empty() && supervisor.output.back() == '\n')
    supervisor.output.pop_back();
  // The signal goes to the supervisor's child, so the supervisor lives on to restart it. pkill
  // returns 0 only if some process matched, so a program that is not there fails the test here.
  ASSERT_EQ(runCommand({"pkill", "-SEGV", "-P", supervisor.output, "-x", "tallimor"}).status, 0);

  // The crash screen, then the restart; leaving the new instance leaves all.
  ASSERT_TRUE(terminal->waitForText("  The program will restart. Press any key to continue..."));
  terminal->type("x");
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("3");
  ASSERT_TRUE(terminal->waitForText(kEndedMark, 20000));
  std::vector<std::string> rows = terminal->rows();
  // The crash must not show in the end status: the script sees the supervisor's exit, which is 0
  // after an orderly leave.
  EXPECT_TRUE(showsText(rows, kEndedMark + " status 0, settings kept yes")) << screenText(rows);
  EXPECT_TRUE(showsText(rows, kBeforeMark)) << screenText(rows);
  EXPECT_EQ(paneModes(*terminal), kShellModes);
}

}  // namespace
}  // namespace tallimor::e2e
