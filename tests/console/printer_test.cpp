// The console's printer through the script device: the bytes each printing
// rule sends, the print position, and what happens when an output fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/failure_of.h"
#include "support/script_device.h"

namespace tallimor {
namespace {

// Members are built in declaration order, so device has to stand above console, whose constructor
// receives it.
struct PrinterTest : ::testing::Test {
  ScriptDevice device;
  Console console{device, ShellSetup{"/opt/tallimor", "/tmp"}};
};

TEST_F(PrinterTest, TextNumbersAndTabsFollowTheScreensRulesWithCrLf) {
  struct Case {
    const char* what;
    // These texts only set the starting column: 39 letters leave the position at 40, past the 27
    // that its case then tabs to.
    std::vector<std::string> before;  // texts printed without a line end first
    void (*print)(Console&);
    std::string bytes;  // what print sends
    int column;         // printerColumn afterwards
  };
  // Where the columns come from: 70 letters leave column 71, so ten more end exactly at 80 and the
  // position stays there. After 74 letters the ten would reach column 84, so a line end goes out
  // first and they finish at column 11. Tab 85 wraps to 85 - 80 = 5, which takes four blanks.
  // Zones are 14 columns wide: "ab" and " 7 " reach column 6, and nine blanks lead to 15.
  const std::vector<Case> cases = {
      {"text and line end", {}, [](Console& c) { c.printerText("ab"); }, "ab\r\n", 1},
      {"empty text and line end", {"xyz"}, [](Console& c) { c.printerText(""); }, "\r\n", 1},
      {"text that fits",
       {std::string(70, 'a')},
       [](Console& c) { c.printerText("0123456789", Ending::None); },
       "0123456789",
       80},
      {"text too long for the rest of the line",
       {std::string(74, 'a')},
       [](Console& c) { c.printerText("0123456789", Ending::None); },
       "\r\n0123456789",
       11},
      {"numbers carry one blank",
       {},
       [](Console& c) {
         // Three, four and three characters, each with its trailing blank, make ten, so the
         // position ends at 11.
         c.printerNumber(0);
         c.printerNumber(0.5F);
         c.printerNumber(-3);
       },
       " 0  .5 -3 ",
       11},
      {"tab back past the position",
       {std::string(39, 'a')},
       [](Console& c) { c.printerTab(27); },
       "\r\n" + std::string(26, ' '),
       27},
      {"tab forward", {"ab"}, [](Console& c) { c.printerTab(27); }, std::string(24, ' '), 27},
      {"a column past 80 wraps around", {}, [](Console& c) { c.printerTab(85); }, "    ", 5},
      {"a line longer than 80 wraps after column 80",
       {},
       [](Console& c) { c.printerText(std::string(85, 'w')); },
       std::string(80, 'w') + "\r\n" + std::string(5, 'w') + "\r\n",
       1},
      {"a full line and its line end end it once",
       {},
       [](Console& c) { c.printerText(std::string(80, 'w')); },
       std::string(80, 'w') + "\r\n",
       1},
      {"next zone",
       {"ab"},
       [](Console& c) { c.printerNumber(7, Ending::NextZone); },
       " 7 " + std::string(9, ' '),
       15},
      {"next zone from column 57 is a line end",
       {std::string(56, 'a')},
       [](Console& c) { c.printerNumber(7, Ending::NextZone); },
       " 7 \r\n",
       1},
  };
  // Each case gets its own device and console, since a position or job text left by one case would
  // change the next.
  for (const Case& c : cases) {
    ScriptDevice script;
    Console printer{script, ShellSetup{"/opt/tallimor", "/tmp"}};
    for (const std::string& text : c.before) printer.printerText(text, Ending::None);
    // The length before the call under test, so that the comparison leaves out what the preparing
    // texts sent.
    const std::size_t sent = script.printerJob.size();
    c.print(printer);
    EXPECT_EQ(script.printerJob.substr(sent), c.bytes) << c.what;
    EXPECT_EQ(printer.printerColumn(), c.column) << c.what;
  }
}

// The refusal comes before anything is sent: the device counts no output at all.
TEST_F(PrinterTest, ATabBelowColumn1IsAnIllegalFunctionCall) {
  EXPECT_EQ(testing::failureOf([&] { console.printerTab(0); }), kIllegalFunctionCall);
  EXPECT_EQ(device.printerOutputs, 0);
}

TEST_F(PrinterTest, AFailedOutputThrowsItsCodeAndLeavesThePositionWhereItWas) {
  console.printerText("abc", Ending::None);
  // Outputs are counted from 1 and "abc" was the first, so this makes the next one fail. The
  // position stays at 4, just after "abc".
  device.failPrinterOutput(2, kDeviceTimeout);
  EXPECT_EQ(testing::failureOf([&] { console.printerText("defg", Ending::None); }), kDeviceTimeout);
  EXPECT_EQ(console.printerColumn(), 4);
}

TEST_F(PrinterTest, TheRetryDecisionSendsTheSameOutputAgainOrLetsItFail) {
  std::vector<int> offered;
  // Answering true sends the output again, false lets its code be thrown. Only kOutOfPaper is
  // retried here.
  console.setPrinterRetry([&](int code) {
    offered.push_back(code);
    return code == kOutOfPaper;
  });
  console.printerText("ab", Ending::None);
  device.failPrinterOutput(2, kOutOfPaper).failPrinterOutput(3, kOutOfPaper);
  // From column 3 the 79 letters do not fit, so a line end goes with them. Outputs 2 and 3 fail
  // and output 4 succeeds, which shows that line end and text travel as one output and are
  // repeated whole.
  console.printerText(std::string(79, 'c'), Ending::None);
  // Sent once more after each failure, printed once, on a new line.
  EXPECT_EQ(device.printerOutputs, 4);
  EXPECT_EQ(device.printerJob, "ab\r\n" + std::string(79, 'c'));
  EXPECT_EQ(console.printerColumn(), 80);

  // The fifth output fails with a code the decision declines, so it is offered once and then
  // thrown.
  device.failPrinterOutput(5, kDeviceFault);
  EXPECT_EQ(testing::failureOf([&] { console.printerText("d"); }), kDeviceFault);
  EXPECT_EQ(offered, (std::vector<int>{kOutOfPaper, kOutOfPaper, kDeviceFault}));
}

TEST_F(PrinterTest, EndingAJobHandsItOverAndAFailedEndThrows) {
  console.printerText("one");
  console.printerEndJob();
  console.printerText("two");
  // Only the second end of job fails, so "two" must not appear among the jobs handed over.
  device.printerEndJobFailure = kDeviceUnavailable;
  EXPECT_EQ(testing::failureOf([&] { console.printerEndJob(); }), kDeviceUnavailable);
  EXPECT_EQ(device.printerJobs, (std::vector<std::string>{"one\r\n"}));
}

}  // namespace
}  // namespace tallimor
