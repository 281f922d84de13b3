// Amend: one typed number for each position of the range.
#include "edit/amend.h"

#include <gtest/gtest.h>

#include "edit_run.h"

namespace tallimor {
namespace {

TEST(Amend, AllAsksEveryPositionOnTheChangeDataScreen) {
  EditRun run{1, 2, 3};
  // The first line answers the menu, and each further one fills the next position, here 1 to 3.
  run.device.line("a").line("7").line("8").line("9");
  run.screen(amendData);
  EXPECT_EQ(run.list(), (std::vector<float>{7, 8, 9}));
  const char* expected[] = {
      "",
      " ------------------------------- Change Data -------------------------------",
      "",
      " File :MARKS.TMF",
      " Data : 3",
      " Data: 1  /  3",
      "? 7",
      " Data: 2  /  3",
      "? 8",
      " Data: 3  /  3",
      "? 9",
      "",
      " Change ready.",
      ""};
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(run.row(r), expected[r - 1]) << r;
  // The finished run leaves the device's clock at 2000 ms; a run that breaks off leaves it at 0,
  // as a later test checks.
  EXPECT_EQ(run.device.monotonicMs(), 2000);
}

TEST(Amend, ChooseAsksFromAndToOnTheSecondScreen) {
  EditRun run{1, 2, 3};
  // After the choice come the first and the last position and then the numbers, so the single 20
  // goes to position 2.
  run.device.line("c").line("2").line("2").line("20");
  run.screen(amendData);
  EXPECT_EQ(run.list(), (std::vector<float>{1, 20, 3}));
  EXPECT_EQ(run.row(2),
            " ------------------------------- Change Data -------------------------------");
  EXPECT_EQ(run.row(5), " Data : 3");
  EXPECT_EQ(run.row(6), " From :2");
  EXPECT_EQ(run.row(7), " To :2");
  EXPECT_EQ(run.row(8), " Data: 2  /  2");
  EXPECT_EQ(run.row(9), "? 20");
}

TEST(Amend, AStretchPastTheEndFillsSlotsOutsideTheList) {
  EditRun run{1, 2, 3, 4, 5};
  // Positions 4 to 7 take four numbers, though the list has only five values.
  run.device.line("c").line("4").line("7").line("40").line("50").line("60").line("70");
  run.screen(amendData);
  EXPECT_EQ(run.list(), (std::vector<float>{1, 2, 3, 40, 50}));
  // DataList counts from 1, so slots 6 and 7 are the first two behind the list. They are written,
  // but the list stays five long.
  EXPECT_EQ(run.ws.DataList[6], 60.0F);
  EXPECT_EQ(run.ws.DataList[7], 70.0F);
  // The questions begin on row 8 and take two rows each, so the fourth stands on row 8 + 3 * 2 =
  // 14.
  EXPECT_EQ(run.rowOf(" Data: 7  /  7"), 14);
}

TEST(Amend, LinesThatAreNotNumbersAskTheSamePositionAgain) {
  struct Case {
    const char* line;
    const char* message;
  };
  // An empty line has its own message. The words and the quoted number are refused like any other
  // text, and none of them ends the run.
  for (Case c :
       {Case{"", " Please input num:"}, Case{"abc", " Data error!"}, Case{"end", " Data error!"},
        Case{"e", " Data error!"}, Case{"edit", " Data error!"}, Case{"EDIT", " Data error!"},
        Case{"\" 5\"", " Data error!"}}) {
    EditRun run{1, 2};
    run.device.line("c").line("2").line("2").line(c.line).line("-2.5E1");
    run.screen(amendData);
    EXPECT_EQ(run.list(), (std::vector<float>{1, -25})) << c.line;
    EXPECT_EQ(run.row(8), " Data: 2  /  2");
    EXPECT_EQ(run.row(10), c.message);
    // The refused line and its message take rows 9 and 10, then the same position is asked again;
    // -2.5E1 is stored as -25.
    EXPECT_EQ(run.row(11), " Data: 2  /  2");
    EXPECT_EQ(run.row(12), "? -2.5E1");
  }
}

TEST(Amend, ClassifierNumbersStoreTheirValue) {
  struct Case {
    const char* line;
    float value;
  };
  // The longest readable beginning counts: 1.2.3 stops at the second point and gives 1.2, and 1e
  // without an exponent gives 1. The last case lies just within the range of a float.
  for (Case c : {Case{"1.2.3", 1.2F}, Case{"5-", 5}, Case{".", 0}, Case{"1e", 1},
                 Case{"3.402823E+38", 3.402823E+38F}}) {
    EditRun run{9};
    run.device.line("a").line(c.line);
    run.screen(amendData);
    EXPECT_EQ(run.ws.DataList[1], c.value) << c.line;
  }
}

TEST(Amend, TheRunEndsOnlyWhenEveryPositionHasANumber) {
  EditRun run{1, 2, 3};
  // Position 2 gets an empty line and a word, and then the input is used up, so only position 1
  // has changed.
  run.device.line("a").line("7").line("").line("x");
  run.screen(amendData);
  EXPECT_EQ(run.list(), (std::vector<float>{7, 2, 3}));
  EXPECT_EQ(run.device.monotonicMs(), 0);
  // Rows count from 1, so 0 means the ready line is nowhere on the screen.
  EXPECT_EQ(run.rowOf(" Change ready."), 0);
}

TEST(Amend, AnOverflowLeavesTheScreenWithTheStatus) {
  EditRun run{1, 2, 3};
  // 1e40 is beyond the range of a float. The 4 entered before it stays stored, while position 2
  // keeps its old value.
  run.device.line("a").line("4").line("1e40").line("6");
  run.screen(amendData);
  EXPECT_EQ(run.list(), (std::vector<float>{4, 2, 3}));
  EXPECT_EQ(run.ws.status.text, " Over flow ! Data is error >3.402823E + 38 .");
  EXPECT_EQ(run.ws.status.colour, StatusColour::Green);
  // The line "6" was not read: its digit and its Enter are the two keys left.
  EXPECT_EQ(run.device.keysLeft(), 2U);
}

}  // namespace
}  // namespace tallimor
