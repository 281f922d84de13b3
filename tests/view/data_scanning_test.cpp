// Data scanning: the whole list and ranges, their pages and page prompts,
// the end line, and ranges that start before the list.
#include "view/data_scanning.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "view_run.h"

namespace tallimor {
namespace {

const std::string kFirstTitle =
    " ------------------------------- Data Scaning -------------------------------";
const std::string kLaterTitle =
    " ------------------------------- Data Scaning -----------------------------";
const std::string kRangeTitle =
    " -------------------------------- Data Scaning -------------------------------";
const std::string kPagePrompt =
    " ----------- Press any keys to continue , and press 's' to stop ----------";
const std::string kEndLine =
    " ---------------------------------- The  End -------------------------------";

using Rows = std::vector<std::pair<int, std::string>>;

struct ScanCase {
  const char* what;
  std::vector<float> list;  // empty: the values 1 to fill
  int fill;
  std::string keys;  // after these, one key for the end line
  Rows lastPage;     // rows of the page the end line is shown on
  int pagePrompts;   // how many times the page prompt was shown
};

void runCases(const std::vector<ScanCase>& cases) {
  for (const ScanCase& c : cases) {
    ViewRun run;
    if (c.list.empty()) {
      run.fill(c.fill);
    } else {
      for (float value : c.list)
        run.ws.DataList[static_cast<std::size_t>(++run.ws.dataCount)] = value;
    }
    run.device.type(c.keys).type("k");
    ASSERT_TRUE(run.run(dataScanning)) << c.what;
    EXPECT_EQ(run.device.keysLeft(), 0U) << c.what;
    EXPECT_EQ(run.row(23), kEndLine) << c.what;
    for (const auto& [row, text] : c.lastPage)
      EXPECT_EQ(run.row(row), text) << c.what << " row " << row;
    int prompts = 0;
    for (int frame = run.frameWith(kPagePrompt); frame >= 0;
         frame = run.frameWith(kPagePrompt, frame)) {
      ++prompts;
    }
    EXPECT_EQ(prompts, c.pagePrompts) << c.what;
  }
}

TEST(DataScanning, TheFirstScreenOffersAllOrAPart) {
  ViewRun run({12.5F});
  ASSERT_FALSE(run.run(dataScanning));
  EXPECT_EQ(run.row(1), "");
  EXPECT_EQ(run.row(2), kFirstTitle);
  EXPECT_EQ(run.row(3), "");
  EXPECT_EQ(run.row(4), " Press 'a' to scan all, 's' to choose a part of the datas to scan.");
}

TEST(DataScanning, TheWholeListTwentyLinesAPage) {
  runCases({
      {"empty list", {}, 0, "a", {{2, kFirstTitle}, {3, ""}}, 0},
      {"a value line", {12.5F}, 0, "A", {{3, " 1  :  12.5"}, {4, ""}}, 0},
      {"exactly 20 values", {}, 20, "a", {{3, " 1  :  1"}, {22, " 20  :  20"}}, 0},
      {"21 values", {}, 21, "ax", {{2, kLaterTitle}, {3, " 21  :  21"}, {4, ""}}, 1},
      {"S stops at the first prompt", {}, 45, "aS", {{2, kFirstTitle}, {22, " 20  :  20"}}, 1},
      {"two pages turned",
       {},
       45,
       "axx",
       {{2, kLaterTitle}, {3, " 41  :  41"}, {7, " 45  :  45"}},
       2},
      {"40 values end without a second prompt",
       {},
       40,
       "ax",
       {{3, " 21  :  21"}, {22, " 40  :  40"}},
       1},
  });
}

TEST(DataScanning, ARangeFromTo) {
  runCases({
      {"1 to 20 of 50: a prompt, then only the end",
       {},
       50,
       "x1\r20\rx",
       {{2, kRangeTitle}, {3, ""}},
       1},
      {"1 to 20 of 20 ends at the list's end", {}, 20, "x1\r20\r", {{22, " 20  :  20"}}, 0},
      {"1 to 45 of 50 over three pages",
       {},
       50,
       "x1\r45\rxx",
       {{3, " 41  :  41"}, {7, " 45  :  45"}, {8, ""}},
       2},
      {"To beyond the list shows nothing", {}, 50, "x5\r60\r", {{2, kRangeTitle}, {3, ""}}, 0},
      {"reversed shows nothing", {}, 50, "x10\r5\r", {{3, ""}}, 0},
      {"a fraction shows the nearest position, halves to even",
       {10, 20, 30},
       0,
       "x1.5\r3\r",
       {{3, " 1.5  :  20"}, {4, " 2.5  :  20"}, {5, ""}},
       0},
      {"s at a prompt stops", {}, 50, "s1\r50\rs", {{22, " 20  :  20"}}, 1},
  });
}

// From and To are singles and each step adds 1 in single precision: a To
// with a fraction gets the line of the step that rounds to it, where a wider
// sum would pass it by. The values are 1.25 times their positions.
TEST(DataScanning, AFractionalToIsReachedByTheSinglePrecisionSteps) {
  std::vector<float> list;
  for (int i = 1; i <= 50; ++i) list.push_back(1.25F * static_cast<float>(i));
  runCases({
      {"1.1 to 5.1",
       list,
       0,
       "x1.1\r5.1\r",
       {{3, " 1.1  :  1.25"}, {6, " 4.1  :  5"}, {7, " 5.1  :  6.25"}, {8, ""}},
       0},
      {".7 to 10.7",
       list,
       0,
       "x.7\r10.7\r",
       {{3, " .7  :  1.25"}, {12, " 9.7  :  12.5"}, {13, " 10.7  :  13.75"}, {14, ""}},
       0},
      {"2.3 to 7.3",
       list,
       0,
       "x2.3\r7.3\r",
       {{3, " 2.3  :  2.5"}, {8, " 7.3  :  8.75"}, {9, ""}},
       0},
      {"-2.3 to 2.7 crosses 0 as the steps round",
       list,
       0,
       "x-2.3\r2.7\r",
       {{3, " .7  :  1.25"}, {4, " 1.7  :  2.5"}, {5, " 2.7  :  3.75"}, {6, ""}},
       0},
  });
}

// Steps nearest to position 0 or below show no line, so the listing begins
// with position 1 and nothing before the list is read.
TEST(DataScanning, StepsBeforeTheListShowNothing) {
  runCases({
      {"from -2", {10, 20, 30}, 0, "x-2\r3\r", {{3, " 1  :  10"}, {5, " 3  :  30"}, {6, ""}}, 0},
      {"from 0", {10, 20, 30}, 0, "x0\r1\r", {{3, " 1  :  10"}, {4, ""}}, 0},
      {"0.5 is nearest to 0", {10, 20, 30}, 0, "x.5\r2\r", {{3, " 1.5  :  20"}, {4, ""}}, 0},
      {"from -10000000 the steps reach the list",
       {10, 20},
       0,
       "x-1e7\r2\r",
       {{3, " 1  :  10"}, {4, " 2  :  20"}, {5, ""}},
       0},
      {"from -1E+09, where a single cannot count by 1",
       {},
       50,
       "x-1e9\r2\r",
       {{3, " 1  :  1"}, {4, " 2  :  2"}, {5, ""}},
       0},
      {"from -1E+30", {10, 20}, 0, "x-1e30\r2\r", {{3, " 1  :  10"}, {4, " 2  :  20"}}, 0},
      {"from -2.75 the first step is 1.25",
       {10, 20, 30},
       0,
       "x-2.75\r3\r",
       {{3, " 1.25  :  10"}, {4, " 2.25  :  20"}, {5, ""}},
       0},
      {"from -.3 the first step is .7",
       {10, 20, 30},
       0,
       "x-.3\r3\r",
       {{3, " .7  :  10"}, {4, " 1.7  :  20"}, {5, " 2.7  :  30"}, {6, ""}},
       0},
      {"only shown lines count for the page",
       {},
       30,
       "x-5\r30\rx",
       {{2, kRangeTitle}, {3, " 21  :  21"}, {12, " 30  :  30"}},
       1},
  });
}

TEST(DataScanning, AnyFirstKeyButAAsksForTheRange) {
  ViewRun run;
  run.fill(5);
  run.device.type("x2\r3\r");
  ASSERT_FALSE(run.run(dataScanning));
  // The end line waits for its key on the page of the range.
  EXPECT_EQ(run.row(2), kRangeTitle);
  const int asked = run.frameWith(" To :?");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(run.frameRow(asked, 5), " From :? 2");
  EXPECT_EQ(run.frameRow(asked, 4),
            " Press 'a' to scan all, 's' to choose a part of the datas to scan.");
}

}  // namespace
}  // namespace tallimor
