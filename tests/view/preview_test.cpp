// The preview: its first and later pages, the layouts on the screen, and the
// result after the list.
#include "view/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sample_lists.h"
#include "view_run.h"

namespace tallimor {
namespace {

const std::string kBannerRow =
    " ---------------------------------- Preview ------------------------------------";
const std::string kPagePrompt =
    " -------------------------- Press any key to continue -------------------------";
const std::string kPreviewEnd =
    " ------------------------------ Preview End -----------------------------";

// "  No. ", the index and the value as the one-a-line layout shows them.
std::string numbered(int i) {
  const std::string n = std::to_string(i);
  return "  No.  " + n + " : " + n;
}

TEST(Preview, PagesEndWhenAValueLeavesTheCursorOnRow22) {
  ViewRun run;
  run.fill(20);
  run.setOptions("y", "y", "y", "1", "n");
  run.device.type("k");
  bool shown = false;
  ASSERT_TRUE(run.run([&](Console& c, Workspace& w) { shown = preview(c, w); }));
  EXPECT_TRUE(shown);

  const int first = run.frameWith(kPagePrompt);
  ASSERT_GE(first, 0);
  const std::vector<std::string> head = {
      kBannerRow,
      "-",
      "     ------------------------- Tallimor 1.0 ---------------------",
      "",
      "  File : MARKS.TMF",
      "                                 < Data List >",
      ""};
  run.expectRows(1, head, "first page", first);
  EXPECT_EQ(run.frameRow(first, 8), numbered(1));
  EXPECT_EQ(run.frameRow(first, 21), numbered(14));
  EXPECT_EQ(run.frameRow(first, 22), kPagePrompt);
  EXPECT_EQ(run.frameWith(kPagePrompt, first), -1) << "one page break only";

  // The later page: banner and the continuation headline, nothing else.
  EXPECT_EQ(run.row(1), kBannerRow);
  EXPECT_EQ(run.row(3),
            "         ------------------------- Tallimor 1.0 -------------------------");
  EXPECT_EQ(run.row(4), numbered(15));
  EXPECT_EQ(run.row(9), numbered(20));
  EXPECT_EQ(run.row(10), "");
  EXPECT_EQ(run.row(23), kPreviewEnd);
  EXPECT_EQ(run.device.monotonicMs(), 4000);
}

TEST(Preview, TheLayoutsOnTheScreen) {
  struct Case {
    const char* what;
    std::vector<float> values;
    const char* mode;
    std::vector<std::string> rows;  // from row 6, under the Data List line
  };
  const std::string gap(23, ' ');
  const std::string item = "   12.5 ";
  std::string tenItems;
  for (int i = 0; i < 10; ++i) tenItems += item;
  tenItems.pop_back();
  const std::vector<Case> cases = {
      {"three a line, seven values",
       {1, 2, 3, 4, 5, 6, 7},
       "3",
       {" 1 " + gap + " 2 " + gap + " 3", " 4 " + gap + " 5 " + gap + " 6", " 7", ""}},
      {"compact up to column 80", std::vector<float>(11, 12.5F), "c", {tenItems, "   12.5", ""}},
  };
  for (const Case& c : cases) {
    ViewRun run;
    for (float value : c.values)
      run.ws.DataList[static_cast<std::size_t>(++run.ws.dataCount)] = value;
    run.setOptions("n", "n", "n", c.mode, "n");
    ASSERT_TRUE(run.run(preview)) << c.what;
    EXPECT_EQ(run.row(4), "                                 < Data List >") << c.what;
    run.expectRows(6, c.rows, c.what);
    EXPECT_EQ(run.row(23), kPreviewEnd) << c.what;
  }
}

TEST(Preview, TheResultFollowsAKeyAndIsSummedUpWhenNoneIsHeld) {
  for (bool held : {true, false}) {
    ViewRun run({12.5F, -1, 2});
    // A held result that describes the list is shown as it is and kept
    // with its band counts.
    if (held) testing::makeThreeValuesWithBands(run.ws);
    run.setOptions("n", "n", "n", "1", "y");
    run.device.type("k");
    ASSERT_TRUE(run.run(preview)) << held;
    EXPECT_EQ(run.ws.result.resultValid, 1) << held;
    const int asked = run.frameWith(" Press any key to see the result .");
    ASSERT_GE(asked, 0) << held;
    EXPECT_EQ(run.frameRow(asked, 9), "") << held;
    EXPECT_EQ(run.frameRow(asked, 10), " Press any key to see the result .") << held;

    // 81 dashes run over into the next row; the last lines scroll once, and
    // the end line is put on row 23 over the closing line.
    const std::vector<std::string> rows = {std::string(80, '-'),
                                           "-",
                                           " Data :  3",
                                           "",
                                           " Sum :  13.5",
                                           "",
                                           " Average :  4.5",
                                           "",
                                           " More than the Average :  1",
                                           "",
                                           " Less than the Average :  2",
                                           "",
                                           ""};
    run.expectRows(10, rows, held ? "held" : "summed up");
    EXPECT_EQ(run.row(23), kPreviewEnd) << held;
    EXPECT_EQ(run.ws.result.resultDivideCount, held ? 4 : 0) << held;
  }
}

// A result held from before the last value was typed is not shown beside
// the new count: the figures shown are those of the list as it is, and the
// held result stays as it was.
TEST(Preview, AResultOlderThanTheListIsShownAfresh) {
  ViewRun run;
  testing::makeResultOlderThanTheList(run.ws);
  run.setOptions("n", "n", "n", "c", "y");
  run.device.type("k");
  ASSERT_TRUE(run.run(preview));
  const std::vector<std::string> rows = {"   10    20    30    40    50    1000",
                                         " Press any key to see the result .",
                                         std::string(80, '-'),
                                         "-",
                                         " Data :  6",
                                         "",
                                         " Sum :  1150",
                                         "",
                                         " Average :  191.6667",
                                         "",
                                         " More than the Average :  1",
                                         "",
                                         " Less than the Average :  5",
                                         "",
                                         ""};
  run.expectRows(6, rows);
  EXPECT_EQ(run.row(23), kPreviewEnd);
  EXPECT_EQ(run.ws.result.resultSum, 150);
  EXPECT_EQ(run.ws.result.resultAboveCount, 3);
}

TEST(Preview, WithoutTheResultItEndsAfterTheList) {
  ViewRun run({12.5F, -1, 2});
  run.setOptions("y", "n", "n", "1", "n");
  ASSERT_TRUE(run.run(preview));
  EXPECT_EQ(run.frameWith(" Press any key to see the result ."), -1);
  EXPECT_EQ(run.ws.result.resultValid, 0);
  EXPECT_EQ(run.row(7), " 12.5");
  EXPECT_EQ(run.row(9), " 2");
  EXPECT_EQ(run.row(10), "");
  EXPECT_EQ(run.row(23), kPreviewEnd);
}

}  // namespace
}  // namespace tallimor
