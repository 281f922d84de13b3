// The print job: its screens, its questions, and the exact printout bytes in
// the three layouts with and without numbers, headline, file name and result.
#include "view/print_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sample_lists.h"
#include "view_run.h"

namespace tallimor {
namespace {

// The fixed lines are written out in full, so a single changed blank or dash in the printout fails
// the comparison.
const std::string kHeadline = "     ------------------------- Tallimor 1.0 ---------------------";
const std::string kDataList = "                                 < Data List >";

// Lines 1 to 6 of the printout.
std::string head(bool headline, bool fileName) {
  std::string bytes = "\r\n";
  if (headline) bytes += kHeadline + "\r\n";
  bytes += "\r\n";
  if (fileName) bytes += "  File : MARKS.TMF\r\n";
  return bytes + kDataList + "\r\n\r\n";
}

// The result section of the sample list 12.5, -1, 2.
const std::string kSampleResult = printerLines({
    "",
    " " + std::string(71, '-'),
    " Data :  3 ",
    "",
    " Sum :  13.5 ",
    "",
    " Average :  4.5 ",
    "",
    " More than the Average :  1 ",
    "",
    " Less than the Average :  2 ",
    "",
});

// Runs the print job, answering the start question with start and taking
// the other keys; returns what printJob returned.
bool runJob(ViewRun& run, const std::string& start = "", const std::string& more = "kkk") {
  // The start answer is read as a line, the rest as single keys. The default three are the paper
  // key before printing and the two keys after it. A job that wants more keys than were typed
  // makes run return false, which is reported here.
  run.device.line(start).type(more);
  bool ran = false;
  EXPECT_TRUE(run.run([&](Console& c, Workspace& w) { ran = printJob(c, w); }));
  return ran;
}

std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// In the three-a-line layout a value is padded so that the next one begins 26 columns after it: "
// 12.5 " is 6 characters plus 20 blanks, "-1 " is 3 plus 23, and with numbers the same two are 15
// plus 11 and 12 plus 14. Three values fill the last line and bring an empty line after it; with
// four values the last line holds one and ends without it.
TEST(PrintJob, PrintsTheListInEachLayout) {
  struct Case {
    const char* what;
    std::vector<float> values;
    const char* options[5];  // headline, file name, numbers, layout, result
    std::string printout;
  };
  const std::vector<float> sample = {12.5F, -1, 2};
  // Eight characters wide, so ten of them fill 80 columns exactly and an eleventh starts a new
  // line.
  const std::string item = "   12.5 ";  // compact, without numbers
  // Eight compact items take 64 columns. 1234 takes 8 more, so the next item fits in columns 73 to
  // 80; 12345 takes 9, and the next item would end in column 81. With numbers, 12.5 takes 15
  // columns: five make 75 and the sixth moves down whole. In the last case 66 columns are used.
  // The label of number 6 still goes on the line, up to column 75, but its six-character value
  // would reach column 81 and lands alone on the next line.
  const std::vector<Case> cases = {
      {"one a line, everything on",
       sample,
       {"y", "y", "y", "1", "y"},
       head(true, true) + printerLines({"  No.  1 : 12.5 ", "  No.  2 :-1 ", "  No.  3 : 2 ", ""}) +
           kSampleResult},
      {"one a line, everything off",
       sample,
       {"n", "n", "n", "1", "n"},
       "\r\n\r\n" + kDataList + "\r\n\r\n" + printerLines({" 12.5 ", "-1 ", " 2 ", ""})},
      {"three a line with numbers",
       {12.5F, -1, 2, 100},
       {"y", "n", "y", "3", "n"},
       head(true, false) + printerLines({"  No. 1 : 12.5 " + std::string(11, ' ') + "  No. 2 :-1 " +
                                             std::string(14, ' ') + "  No. 3 : 2 ",
                                         "  No. 4 : 100 "})},
      {"three a line, a full last line gets a blank line",
       sample,
       {"n", "y", "n", "3", "y"},
       head(false, true) +
           printerLines(
               {" 12.5 " + std::string(20, ' ') + "-1 " + std::string(23, ' ') + " 2 ", ""}) +
           kSampleResult},
      {"compact fills the line to column 80",
       std::vector<float>(11, 12.5F),
       {"n", "n", "n", "c", "n"},
       head(false, false) + printerLines({repeat(item, 10), item})},
      {"compact, a value that fits at column 73",
       {12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 1234, 12.5F},
       {"n", "n", "n", "c", "n"},
       head(false, false) + printerLines({repeat(item, 8) + "   1234 " + item})},
      {"compact, a value that does not fit at column 74",
       {12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 12.5F, 12345, 12.5F},
       {"n", "n", "n", "c", "n"},
       head(false, false) + printerLines({repeat(item, 8) + "   12345 ", item})},
      {"compact with numbers",
       std::vector<float>(6, 12.5F),
       {"n", "n", "y", "c", "n"},
       head(false, false) + printerLines({"  No. 1 : 12.5   No. 2 : 12.5   No. 3 : 12.5   No. 4 : "
                                          "12.5   No. 5 : 12.5 ",
                                          "  No. 6 : 12.5 "})},
      {"compact with numbers, the fit judged without the blanks",
       {12.5F, 12.5F, 1, 1, 1, 12.5F},
       {"n", "n", "y", "c", "n"},
       head(false, false) + printerLines({"  No. 1 : 12.5   No. 2 : 12.5   No. 3 : 1   No. 4 : 1 "
                                          "  No. 5 : 1   No. 6 :",
                                          " 12.5 "})},
  };
  for (const Case& c : cases) {
    ViewRun run;
    // The count is raised before it serves as the index, so the list starts at element 1 and the
    // count ends at the number of values.
    for (float value : c.values)
      run.ws.DataList[static_cast<std::size_t>(++run.ws.dataCount)] = value;
    // The cases that print a result use the sample list. With a result already held, the job does
    // not stop to ask for one, a question that runJob's three keys leave unanswered.
    if (c.values == sample) testing::makeThreeValuesWithBands(run.ws);
    run.setOptions(c.options[0], c.options[1], c.options[2], c.options[3], c.options[4]);
    EXPECT_TRUE(runJob(run)) << c.what;
    EXPECT_EQ(run.printout(), c.printout) << c.what;
  }
}

TEST(PrintJob, ShowsTheSettingsThenAsksToStart) {
  ViewRun run({12.5F, -1, 2});
  run.setOptions("y", "n", "y", "c", "n");
  // No key is typed, so the job stops at the start question and run returns false. The screen then
  // still shows the settings as they are stored.
  ASSERT_FALSE(run.run(printJob));
  const std::vector<std::string> expected = {
      "",
      " -------------------------- Get ready for printing -------------------------",
      " File: MARKS.TMF",
      " Data:  3",
      " Printing port: LPT 1",
      "",
      " Present setting :",
      " Headline printing :(y/n)",
      "y",
      " File name printing :(y/n)",
      "n",
      " the number of the data printing :(y/n)",
      "y",
      " Printing mode :",
      " <1> 1 data/line",
      " <3> 3 data/line",
      " <c> Compact printing",
      "c",
      " Result printing :(y/n)",
      "n",
      "",
      " Start to print? Y/N",
  };
  run.expectRows(1, expected);
}

// The whole answer is compared, not its first letter: "no" starts the job, and so does Enter
// alone.
TEST(PrintJob, OnlyNAtTheStartQuestionDeclines) {
  for (const char* answer : {"", "y", "Y", "x", "no"}) {
    ViewRun run({12.5F});
    run.setOptions("n", "n", "n", "1", "n");
    EXPECT_TRUE(runJob(run, answer)) << answer;
    EXPECT_EQ(run.device.printerJobs.size(), 1U) << answer;
  }
  for (const char* answer : {"n", "N"}) {
    ViewRun run({12.5F});
    run.setOptions("n", "n", "n", "1", "n");
    // No key follows the answer, so run returning true also shows that a declined job asks for
    // nothing more. The flag starts as true so that the false must come from printJob.
    run.device.line(answer);
    bool ran = true;
    ASSERT_TRUE(run.run([&](Console& c, Workspace& w) { ran = printJob(c, w); })) << answer;
    EXPECT_FALSE(ran) << answer;
    EXPECT_EQ(run.device.printerOutputs, 0) << answer;
  }
}

TEST(PrintJob, TheScreensAroundThePrinting) {
  {
    // The paper key is read after a pause of one second, before printing.
    ViewRun run({12.5F});
    run.setOptions("n", "n", "n", "1", "n");
    // Enter answers the start question and no paper key follows, so the run ends at that wait,
    // with the second already passed and nothing sent to the printer.
    run.device.line("");
    ASSERT_FALSE(run.run(printJob));
    EXPECT_EQ(run.device.monotonicMs(), 1000);
    EXPECT_EQ(run.row(21), " Loading data and put on LPT 1");
    EXPECT_EQ(run.row(22), " Pleas wait.....");
    EXPECT_EQ(run.row(23), " Please give the enough papers and then press any keys to continue .");
    EXPECT_EQ(run.device.printerOutputs, 0);
  }
  {
    // After printing, two keys: the second one returns.
    ViewRun run({12.5F});
    run.setOptions("n", "n", "n", "1", "n");
    // The first key is the paper key and the second answers the first prompt after printing. The
    // run then ends at the closing prompt, which keeps that screen in view.
    run.device.line("").type("kk");
    ASSERT_FALSE(run.run(printJob));
    // The paper prompt stood on row 23 before printing; the four lines after it have scrolled it
    // up to row 19.
    EXPECT_EQ(run.row(19), " Please give the enough papers and then press any keys to continue .");
    EXPECT_EQ(run.row(20), "");
    EXPECT_EQ(run.row(21), " If your printer have ready worked , press any key to continue ...");
    EXPECT_EQ(run.row(22), " Printing is ready .");
    EXPECT_EQ(run.row(23), " Please cheak the printing work , and press any key to return.");
    EXPECT_EQ(run.printout(), "\r\n\r\n" + kDataList + "\r\n\r\n" + printerLines({" 12.5 ", ""}));
  }
}

TEST(PrintJob, AMissingResultIsAskedForAfterTheList) {
  const std::string list =
      "\r\n\r\n" + kDataList + "\r\n\r\n" + printerLines({" 12.5 ", "-1 ", " 2 ", ""});
  {
    // The keys run out at the question: the list is already printed.
    ViewRun run({12.5F, -1, 2});
    // The result is switched on but none is held, which is what brings up the question.
    run.setOptions("n", "n", "n", "1", "y");
    run.device.line("").type("k");
    ASSERT_FALSE(run.run(printJob));
    EXPECT_EQ(run.row(24), " There is no result about the statistics. Do it now? Y/N");
    EXPECT_EQ(run.printout(), list);
  }
  // The typed keys are the paper key, the answer with its Enter, and the two closing keys.
  // Declining drops only the result section: the job still counts as run, and no result is made.
  for (const char* answer : {"N", "n"}) {
    ViewRun run({12.5F, -1, 2});
    run.setOptions("n", "n", "n", "1", "y");
    EXPECT_TRUE(runJob(run, "", std::string("k") + answer + "\rkk")) << answer;
    EXPECT_EQ(run.printout(), list) << answer;
    EXPECT_EQ(run.ws.result.resultValid, 0) << answer;
  }
  // Enter alone counts as yes. The sum-up gives 12.5 - 1 + 2 = 13.5 and an average of 4.5, with
  // one value above it and two below, and the result stays in the workspace.
  for (const char* answer : {"y", ""}) {
    ViewRun run({12.5F, -1, 2});
    run.setOptions("n", "n", "n", "1", "y");
    EXPECT_TRUE(runJob(run, "", std::string("k") + answer + "\rkk")) << answer;
    EXPECT_EQ(run.printout(), list + kSampleResult) << answer;
    EXPECT_EQ(run.ws.result.resultValid, 1) << answer;
  }
}

// The printed result is that of the printed list: one held from before the
// last value was typed is not printed beside the new count, and the held
// result stays as it was.
TEST(PrintJob, AResultOlderThanTheListIsPrintedAfresh) {
  // The held sum of 150 covers 10 to 50. With 1000 added the list sums to 1150, and 1150 / 6 gives
  // 191.6667, with one value above and five below.
  ViewRun run;
  testing::makeResultOlderThanTheList(run.ws);
  run.setOptions("n", "n", "n", "1", "y");
  // The default keys hold no answer to a result question, so an outdated result is summed up again
  // without asking.
  EXPECT_TRUE(runJob(run));
  EXPECT_EQ(run.printout(),
            "\r\n\r\n" + kDataList + "\r\n\r\n" +
                printerLines({" 10 ", " 20 ", " 30 ", " 40 ", " 50 ", " 1000 ", "", "",
                              " " + std::string(71, '-'), " Data :  6 ", "", " Sum :  1150 ", "",
                              " Average :  191.6667 ", "", " More than the Average :  1 ", "",
                              " Less than the Average :  5 ", ""}));
  EXPECT_EQ(run.ws.result.resultSum, 150);
  EXPECT_EQ(run.ws.result.resultBelowCount, 2);
}

TEST(PrintJob, RefusesWithoutSettings) {
  // The options are left unset. The one key typed answers the refusal message, and the job returns
  // before its start question.
  ViewRun run({12.5F});
  run.device.type("k");
  bool ran = true;
  ASSERT_TRUE(run.run([&](Console& c, Workspace& w) { ran = printJob(c, w); }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(run.row(1), " No setting. Please set first");
  EXPECT_EQ(run.device.printerOutputs, 0);
}

}  // namespace
}  // namespace tallimor
