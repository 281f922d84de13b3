// The printing menu and its PrintTrap: the head lines, the answers and the
// pauses after them, an empty list, and printer failures during the print
// job: out of paper retried with nothing lost or doubled, or given up, and
// other codes shown by number.
#include "view/printing_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "support/own_diagnostic_log.h"
#include "view/print_trap.h"
#include "view_run.h"

namespace tallimor {
namespace {

const std::string kBanner =
    " ----------------------------- File Printing -----------------------------";
const std::string kChoices =
    " <sc> = scan <se> = setting <p> = preview <sp> = start printing <e> = exit";
const std::string kDataList = "                                 < Data List >";

TEST(PrintingMenu, ShowsTheFileAndTheCountAndReadsAnAnswer) {
  ViewRun run({12.5F, -1, 2});
  run.device.line("E");
  ASSERT_TRUE(run.run(printingMenu));
  const std::vector<std::string> expected = {
      "", kBanner, "", " File name : MARKS.TMF", " Data :  3", "", kChoices, "? E"};
  run.expectRows(1, expected);
  // The trap stays armed until the main loop's head.
  EXPECT_EQ(run.ws.trapInForce, Trap::PrintTrap);
}

TEST(PrintingMenu, AnEmptyListHasNothingToPrint) {
  ViewRun run;
  run.setOptions("n", "n", "n", "1", "n");
  run.device.line("sp");
  ASSERT_TRUE(run.run(printingMenu));
  EXPECT_EQ(run.row(5), " Data :  0");
  EXPECT_EQ(run.row(6), " No data to print .");
  EXPECT_EQ(run.row(7), "");
  // One key read, and no print job offered.
  EXPECT_EQ(run.device.keysLeft(), 2U);
  EXPECT_EQ(run.device.printerOutputs, 0);
}

// Each answer runs its screen; the menu is drawn again after a pause of one
// second, except where the preview or the print job refused or was declined.
TEST(PrintingMenu, AnswersAndThePauseAfterThem) {
  struct Case {
    const char* what;
    bool optionsSet;
    std::string keys;  // then the keys run out at the menu's next prompt
    std::int64_t ms;   // the time the pauses took
  };
  const std::vector<Case> cases = {
      {"another answer", true, "xyz\r", 1000},
      {"scan", true, "SC\rak", 1000},
      {"settings", false, "se\ry\ry\ry\r1\rn\r", 3000},
      {"preview", true, "P\r", 5000},
      {"preview refused", false, "p\rk", 0},
      {"print job", true, "Sp\r\rkkk", 1000},
      {"print job refused", false, "sp\rk", 0},
      {"print job declined", true, "sp\rN\r", 0},
  };
  for (const Case& c : cases) {
    ViewRun run({12.5F});
    if (c.optionsSet) run.setOptions("n", "n", "n", "1", "n");
    run.device.type(c.keys);
    ASSERT_FALSE(run.run(printingMenu)) << c.what;
    EXPECT_EQ(run.device.monotonicMs(), c.ms) << c.what;
    EXPECT_EQ(run.row(2), kBanner) << c.what;
    EXPECT_EQ(run.row(8), "?") << c.what;
  }
}

TEST(PrintingMenu, AnswersCallTheirScreens) {
  ViewRun run({12.5F, -1, 2});
  run.device.line("se").type("y\ry\rn\r3\rn\r");
  run.device.line("p");
  run.device.line("SP").line("").type("kkk");
  run.device.line("sc").type("ak");
  run.device.line("e");
  ASSERT_TRUE(run.run(printingMenu));
  EXPECT_EQ(run.ws.printing.printMode, "3");
  EXPECT_GE(run.frameWith(
                " ---------------------------------- Preview ------------------------------------"),
            0);
  EXPECT_GE(run.frameWith(
                " ------------------------------- Data Scaning -------------------------------"),
            0);
  EXPECT_EQ(
      run.printout(),
      printerLines({"", "     ------------------------- Tallimor 1.0 ---------------------", "",
                    "  File : MARKS.TMF", kDataList, "",
                    " 12.5 " + std::string(20, ' ') + "-1 " + std::string(23, ' ') + " 2 ", ""}));
}

// The print job of the list 12.5, -1, 2 with every option off sends eight
// outputs: lines 1, 3, 5 and 6, the three values, and the closing line end.
struct PrintFailureRun : ViewRun {
  PrintFailureRun() : ViewRun({12.5F, -1, 2}) { setOptions("n", "n", "n", "1", "n"); }

  // "sp", start, and the paper key; then the keys given.
  bool print(const std::string& keys) {
    device.line("sp").line("").type("k").type(keys);
    return run(printingMenu);
  }

  // The rows of the first frame that shows the text, from the row reading
  // it on, as many as given.
  std::vector<std::string> rowsFrom(const std::string& text, std::size_t count) const {
    std::vector<std::string> rows;
    const int frame = frameWith(text);
    for (int r = 1; frame >= 0 && r <= kScreenRows && rows.size() < count; ++r) {
      if (!rows.empty() || frameRow(frame, r) == text) rows.push_back(frameRow(frame, r));
    }
    return rows;
  }
};

const std::string kWholePrintout =
    "\r\n\r\n" + kDataList + "\r\n\r\n" + printerLines({" 12.5 ", "-1 ", " 2 ", ""});
const std::vector<std::string> kOutOfPaperLines = {
    " Print Error .", " Out of papers .",
    " Please get full papers and press any key to try it again.",
    " If you want to stop the print work, press 's'"};

TEST(PrintTrap, OutOfPaperSendsTheFailedOutputAgainAfterAKey) {
  // The first line, a head line, a value and the closing line end.
  for (int failing : {1, 3, 6, 8}) {
    PrintFailureRun run;
    run.device.failPrinterOutput(failing, kOutOfPaper);
    ASSERT_TRUE(
        run.print("xkk"
                  "e\r"))
        << failing;
    EXPECT_EQ(run.rowsFrom(" Print Error .", 4), kOutOfPaperLines) << failing;
    EXPECT_EQ(run.printout(), kWholePrintout) << failing;
    EXPECT_EQ(run.device.printerOutputs, 9) << failing;
    EXPECT_EQ(run.device.keysLeft(), 0U) << failing;
  }
}

TEST(PrintTrap, OutOfPaperAgainIsAskedAgain) {
  PrintFailureRun run;
  run.device.failPrinterOutput(6, kOutOfPaper).failPrinterOutput(7, kOutOfPaper);
  ASSERT_TRUE(
      run.print("xXkk"
                "e\r"));
  EXPECT_EQ(run.printout(), kWholePrintout);
  EXPECT_EQ(run.device.printerOutputs, 10);
}

TEST(PrintTrap, SAtOutOfPaperGivesTheJobUpAndLeavesTheMenu) {
  for (const char* key : {"s", "S"}) {
    PrintFailureRun run;
    run.device.failPrinterOutput(6, kOutOfPaper);
    // No "e": the menu is left at the trap.
    ASSERT_TRUE(run.print(key)) << key;
    EXPECT_EQ(run.device.keysLeft(), 0U) << key;
    // What was printed before the failure is the job, handed over.
    EXPECT_EQ(run.printout(), "\r\n\r\n" + kDataList + "\r\n\r\n 12.5 \r\n") << key;
    EXPECT_EQ(run.rowsFrom(" Print Error .", 4), kOutOfPaperLines) << key;
    EXPECT_EQ(run.ws.trapInForce, Trap::PrintTrap) << key;
  }
}

TEST(PrintTrap, OtherCodesShowTheirNumberAndLeaveTheMenu) {
  struct Case {
    int code;
    bool atTheEnd;  // the end of the job fails, not an output
  };
  for (const Case& c : {Case{kDeviceUnavailable, false}, Case{kDeviceTimeout, false},
                        Case{kDeviceFault, false}, Case{kDeviceIoError, true}}) {
    const testing::OwnDiagnosticLog log;
    PrintFailureRun run;
    if (c.atTheEnd) {
      run.device.printerEndJobFailure = c.code;
    } else {
      run.device.failPrinterOutput(5, c.code);
    }
    // One key after the message, and no "e": the menu is left at the trap.
    ASSERT_TRUE(run.print("k")) << c.code;
    const std::vector<std::string> expected = {"",
                                               "",
                                               " Print Error .",
                                               " Error number : " + std::to_string(c.code),
                                               " You couldn't continue your print work.",
                                               " Press any key to return."};
    std::vector<std::string> shown;
    for (int r = 18; r <= 23; ++r) shown.push_back(run.row(r));
    EXPECT_EQ(shown, expected) << c.code;
    EXPECT_EQ(run.device.keysLeft(), 0U) << c.code;
    EXPECT_TRUE(run.device.printerJobs.empty()) << c.code;
    EXPECT_EQ(run.device.printerJob, "") << c.code;
    // The printer tells the log what it knows of its own failures.
    EXPECT_EQ(log.text(), "") << c.code;
  }
}

TEST(PrintTrap, AnErrorThatIsNoPrintersIsTheTrapsToo) {
  const testing::OwnDiagnosticLog log;
  ViewRun run({12.5F});
  run.device.key('x');
  ASSERT_TRUE(run.run([](Console& console, Workspace& ws) {
    runUnderPrintTrap(console, ws, [] { throw std::bad_alloc(); });
  }));
  EXPECT_EQ(run.row(3), " Print Error .");
  EXPECT_EQ(run.row(4), " Error number : 7");
  EXPECT_EQ(run.ws.trapInForce, Trap::PrintTrap);
  EXPECT_TRUE(log.text().ends_with(" printing: out of memory (failure code 7)\n")) << log.text();
}

// A sum-up that leaves the single range, in the preview or in the print job,
// is an overflow that the PrintTrap shows by its number. So is a list that
// grew past the single range after its result was made: the old result is
// not printed in its place.
TEST(PrintTrap, ASumBeyondTheSingleRangeShowsOverflow) {
  const float big = std::numeric_limits<float>::max();
  const struct {
    const char* what;
    bool held;  // a result of the first value alone
    std::function<void(ScriptDevice&)> keysToTheSumUp;
  } cases[] = {
      {"preview", false, [](ScriptDevice& device) { device.line("p"); }},
      {"print job", false,
       [](ScriptDevice& device) { device.line("sp").line("").type("k").line("y"); }},
      {"preview of an older result", true, [](ScriptDevice& device) { device.line("p"); }},
      {"print job of an older result", true,
       [](ScriptDevice& device) { device.line("sp").line("").type("k"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::OwnDiagnosticLog log;
    ViewRun run({big, big});
    if (c.held) {
      run.ws.result.resultValid = 1;
      run.ws.result.resultSum = big;
      run.ws.result.resultAverage = big;
      run.ws.result.resultAboveCount = 1;
    }
    run.setOptions("n", "n", "n", "1", "y");
    c.keysToTheSumUp(run.device);
    run.device.type("k");
    ASSERT_TRUE(run.run(printingMenu));
    const int shown = run.frameWith(" Print Error .");
    ASSERT_GE(shown, 0);
    EXPECT_GE(run.frameWith(" Error number : 6"), shown);
    EXPECT_EQ(run.ws.result.resultValid, c.held ? 1 : 0);
    EXPECT_EQ(run.ws.result.resultSum, c.held ? big : 0);
    EXPECT_EQ(run.ws.trapInForce, Trap::PrintTrap);
    EXPECT_TRUE(log.text().ends_with(
        " printing: the sum of the list is beyond the largest single (failure code 6)\n"))
        << log.text();
  }
}

}  // namespace
}  // namespace tallimor
