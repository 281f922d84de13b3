// Printing in the real program: the printing options set through File menu
// "4", a print job whose printout goes to the file TALLIMOR_PRINTER names,
// the printer error a machine without lp gives, and "scan".
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using PrintingE2eTest = ProgramTest;

const std::string kMenuBanner =
    " ----------------------------- File Printing -----------------------------";

// From the main screen with values typed: File menu "4".
void openPrintingMenu(TmuxTerminal& terminal) {
  terminal.type("file");
  terminal.press({"Enter"});
  ASSERT_TRUE(terminal.waitForText(" 7. Exit The Program"));
  terminal.type("4");
  ASSERT_TRUE(terminal.waitForRow(2, kMenuBanner));
}

// The answers typed at each question, in turn, once the question shows.
void answer(TmuxTerminal& terminal, const std::vector<std::pair<std::string, std::string>>& steps) {
  for (const auto& [question, reply] : steps) {
    ASSERT_TRUE(terminal.waitForText(question)) << question;
    if (!reply.empty()) terminal.type(reply);
    terminal.press({"Enter"});
  }
}

// From the printing menu: the five options through "se", then the print job
// up to its key for the paper.
void setOptionsAndPrint(TmuxTerminal& terminal, const std::vector<std::string>& options,
                        const std::string& start) {
  terminal.type("se");
  terminal.press({"Enter"});
  ASSERT_NO_FATAL_FAILURE(
      answer(terminal, {{" Headline printing :(y/n)", options[0]},
                        {" Flename printing :(y/n)", options[1]},
                        {" The number of the data printing :(y/n)", options[2]},
                        {" <c> Compact printing", options[3]},
                        {" Result of the statistics printing :(y/n)", options[4]}}));
  ASSERT_TRUE(terminal.waitForText(" Setting ready ."));
  ASSERT_TRUE(terminal.waitForRow(2, kMenuBanner));
  terminal.type("sp");
  terminal.press({"Enter"});
  ASSERT_NO_FATAL_FAILURE(answer(terminal, {{" Start to print? Y/N", start}}));
  ASSERT_TRUE(
      terminal.waitForText(" Please give the enough papers and then press any keys to continue ."));
  terminal.type("k");
}

TEST_F(PrintingE2eTest, ThePrintoutIsAppendedToTheFileNamed) {
  // It waits for a line a pause shows: a quarter of the program's timings keeps it
  // there long enough for every poll of a loaded machine.
  terminal->setTimeScale("0.25");
  terminal->start("TALLIMOR_PRINTER=file:printout.prn exec '" + kProgram + "'");
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  for (const char* value : {"12.5", "-1", "2", "100"}) enterLine(value);
  ASSERT_TRUE(terminal->waitForRow(8, " 4  :  100"));
  ASSERT_NO_FATAL_FAILURE(openPrintingMenu(*terminal));
  EXPECT_EQ(terminal->rows()[4], " Data :  4");

  ASSERT_NO_FATAL_FAILURE(setOptionsAndPrint(*terminal, {"y", "Y", "y", "3", "y"}, ""));
  ASSERT_NO_FATAL_FAILURE(
      answer(*terminal, {{" There is no result about the statistics. Do it now? Y/N", "y"}}));
  ASSERT_TRUE(terminal->waitForText(" If your printer have ready worked , press any key"));
  terminal->type("k");
  ASSERT_TRUE(terminal->waitForText(" Please cheak the printing work , and press any key"));
  terminal->type("k");
  ASSERT_TRUE(terminal->waitForRow(2, kMenuBanner));
  enterLine("e");
  ASSERT_TRUE(terminal->waitForRow(2, kMainTitleRow));

  const std::string expected =
      "\r\n"
      "     ------------------------- Tallimor 1.0 ---------------------\r\n"
      "\r\n"
      "  File : No name\r\n"
      "                                 < Data List >\r\n"
      "\r\n"
      // Three a line, starting at columns 1, 27 and 53.
      "  No. 1 : 12.5 " +
      std::string(11, ' ') + "  No. 2 :-1 " + std::string(14, ' ') +
      "  No. 3 : 2 \r\n"
      "  No. 4 : 100 \r\n"
      "\r\n"
      " -----------------------------------------------------------------------\r\n"
      " Data :  4 \r\n\r\n"
      " Sum :  113.5 \r\n\r\n"
      " Average :  28.375 \r\n\r\n"
      " More than the Average :  1 \r\n\r\n"
      " Less than the Average :  3 \r\n\r\n";
  std::ifstream file(terminal->directory() + "/printout.prn", std::ios::binary);
  const std::string printout{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
  EXPECT_EQ(printout, expected);
}

TEST_F(PrintingE2eTest, WithoutLpThePrinterIsUnavailable) {
  // It waits for a line a pause shows: a quarter of the program's timings keeps it
  // there long enough for every poll of a loaded machine.
  terminal->setTimeScale("0.25");
  // No lp to be found: the default printer cannot be reached.
  terminal->start("PATH=/nonexistent exec '" + kProgram + "'");
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("7");
  ASSERT_NO_FATAL_FAILURE(openPrintingMenu(*terminal));
  ASSERT_NO_FATAL_FAILURE(setOptionsAndPrint(*terminal, {"n", "n", "n", "1", "n"}, "y"));
  ASSERT_TRUE(terminal->waitForText(" Error number : 68"));
  EXPECT_TRUE(showsText(terminal->rows(), " You couldn't continue your print work."));
  terminal->type("k");
  // Back at the main screen with the list as it was, and "scan" shows it.
  ASSERT_TRUE(terminal->waitForRow(2, kMainTitleRow));
  EXPECT_EQ(terminal->rows()[4], " 1  :  7");
  enterLine("scan");
  ASSERT_TRUE(terminal->waitForText(" Press 'a' to scan all"));
  terminal->type("a");
  ASSERT_TRUE(terminal->waitForRow(
      23, " ---------------------------------- The  End -------------------------------"));
  EXPECT_EQ(terminal->rows()[2], " 1  :  7");
  terminal->type("k");
  ASSERT_TRUE(terminal->waitForRow(2, kMainTitleRow));
}

// A setting that names no printer fails each print with 68 alone on the
// screen; once the program has ended, one line says why.
TEST_F(PrintingE2eTest, ASettingThatNamesNoPrinterIsSaidOnceTheProgramEnds) {
  terminal->setTimeScale("0.25");
  startProgram("TALLIMOR_PRINTER=LPT1 ");
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("7");
  ASSERT_NO_FATAL_FAILURE(openPrintingMenu(*terminal));
  ASSERT_NO_FATAL_FAILURE(setOptionsAndPrint(*terminal, {"n", "n", "n", "1", "n"}, "y"));
  ASSERT_TRUE(terminal->waitForText(" Error number : 68"));
  terminal->type("k");
  ASSERT_TRUE(terminal->waitForRow(2, kMainTitleRow));
  // A second print fails the same way; the line is said once all the same.
  ASSERT_NO_FATAL_FAILURE(openPrintingMenu(*terminal));
  terminal->type("sp");
  terminal->press({"Enter"});
  ASSERT_NO_FATAL_FAILURE(answer(*terminal, {{" Start to print? Y/N", "y"}}));
  ASSERT_TRUE(terminal->waitForText(
      " Please give the enough papers and then press any keys to continue ."));
  terminal->type("k");
  ASSERT_TRUE(terminal->waitForText(" Error number : 68"));
  terminal->type("k");
  ASSERT_TRUE(terminal->waitForRow(2, kMainTitleRow));
  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("7");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 0, settings kept yes", 20000));
  const std::string text = unwrapped(terminal->rows());
  const std::string line =
      "Tallimor could not print: TALLIMOR_PRINTER=\"LPT1\" names no printer; use lp:NAME, "
      "file:PATH or pdf:PATH (error 68).";
  const std::size_t said = text.find(line);
  EXPECT_NE(said, std::string::npos) << text;
  EXPECT_EQ(text.find(line, said + 1), std::string::npos) << "said once: " << text;
}

// True once the file is in the directory and not empty, polled until the
// deadline.
bool fileThere(const std::string& path, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) > 0 && !error) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A hang-up or a request to stop while lp holds the job up ends lp at once
// and the list is saved within two seconds, not when lp's time runs out.
TEST_F(PrintingE2eTest, AStopWhileLpHoldsTheJobUpEndsLpAndSavesTheListAtOnce) {
  for (const bool hangUp : {false, true}) {
    SCOPED_TRACE(hangUp ? "the terminal closed" : "a request to stop");
    terminal = std::make_unique<TmuxTerminal>();
    const std::string here = terminal->directory();
    // It waits for a line a pause shows: a quarter of the program's timings keeps it
    // there long enough for every poll of a loaded machine.
    terminal->setTimeScale("0.25");
    // An lp that takes the job and never ends.
    terminal->writeFile("lp", "#!/bin/sh\necho $$ > lp.pid\ncat > /dev/null\nexec sleep 60\n",
                        true);
    terminal->start("PATH=\"$PWD:$PATH\" exec '" + kProgram + "'");
    ASSERT_NO_FATAL_FAILURE(reachMainScreen());
    enterLine("7");
    enterLine("8");
    ASSERT_TRUE(terminal->waitForRow(6, " 2  :  8"));
    ASSERT_NO_FATAL_FAILURE(openPrintingMenu(*terminal));
    ASSERT_NO_FATAL_FAILURE(setOptionsAndPrint(*terminal, {"n", "n", "n", "1", "n"}, "y"));
    ASSERT_TRUE(
        fileThere(here + "/lp.pid", std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    const auto lp = static_cast<pid_t>(std::stol(runCommand({"cat", here + "/lp.pid"}).output));
    const pid_t supervisor = static_cast<pid_t>(std::stol(terminal->format("#{pane_pid}")));

    const auto stopped = std::chrono::steady_clock::now();
    if (hangUp) {
      terminal->close();
    } else {
      ASSERT_EQ(kill(supervisor, SIGTERM), 0);
    }
    const auto deadline = stopped + std::chrono::seconds(2);
    EXPECT_TRUE(fileThere(here + "/TMir 1.TMF", deadline));
    EXPECT_TRUE(fileThere(here + "/irgent.log", deadline));
    EXPECT_EQ(kill(lp, 0), -1) << "lp is gone";
    EXPECT_EQ(errno, ESRCH);
    terminal->close();

    // The next start offers the list and loads it.
    terminal->start("exec '" + kProgram + "'");
    ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
    terminal->type("1");
    ASSERT_TRUE(terminal->waitForText(" Load it again? Y/N"));
    EXPECT_EQ(terminal->rows()[10], "  IT was saved as : TMir 1.TMF");
    terminal->type("y");
    ASSERT_TRUE(terminal->waitForRow(6, " 2  :  8"));
    EXPECT_EQ(terminal->rows()[4], " 1  :  7");
  }
}

}  // namespace
}  // namespace tallimor::e2e
