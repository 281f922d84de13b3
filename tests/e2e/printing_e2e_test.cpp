// Printing in the real program: the printing options set through File menu
// "4", a print job whose printout goes to the file TALLIMOR_PRINTER names,
// the printer error a machine without lp gives, and "scan".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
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

}  // namespace
}  // namespace tallimor::e2e
