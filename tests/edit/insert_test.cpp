// Insert: its menu, the three ways of gathering values, the capacity
// refusals and the adding to the list.
#include "edit/insert.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "console/random_unit.h"
#include "edit_run.h"

namespace tallimor {
namespace {

// Tests insertValues on a bare array, then the Insert screen with its typed, random and copy
// modes. A mode asks for a position, gathers its values apart from the list and hands them over in
// one step, so a refusal or an early end leaves the list as it was. After an insertion the Insert
// menu comes back with the new count; a refusal for lack of room leaves the screen. The clock
// shows which of these paths paused.
TEST(InsertValues, OpensTheListBehindThePosition) {
  struct Case {
    int insertAfter;
    std::array<float, 5> list;  // positions 1 to 5 after inserting 7 and 8
  };
  for (Case c : {Case{1, {1, 7, 8, 2, 3}}, Case{2, {1, 2, 7, 8, 3}}, Case{3, {1, 2, 3, 7, 8}}}) {
    // Slots 4 and 5 lie beyond the list of three; slot 6 beyond the new end.
    std::array<float, 8> slots = {6, 1, 2, 3, 4, 5, 9, 0};
    const float gathered[] = {7, 8};
    // The list counts from slot 1, the gathered values from index 0. Behind position 1, the 2 and
    // 3 move to slots 4 and 5 and the new values fill slots 2 and 3; the result is the new count,
    // 3 + 2.
    EXPECT_EQ(insertValues(slots.data(), 3, c.insertAfter, gathered, 2), 5);
    EXPECT_EQ((std::array<float, 5>{slots[1], slots[2], slots[3], slots[4], slots[5]}), c.list)
        << c.insertAfter;
    EXPECT_EQ(slots[0], 6.0F);
    EXPECT_EQ(slots[6], 9.0F);
  }
}

TEST(InsertMenu, ShowsItsChoicesAndLeavesOnEscOrFour) {
  for (int key : {kKeyEsc, int{'4'}}) {
    EditRun run{1, 2, 3};
    run.device.key('4').key(key);
    run.menu();
    EXPECT_TRUE(run.atEditMenu()) << key;
    // Frame 0 is the Edit menu, frame 1 the Insert menu. The last frame is the Edit menu again.
    const TextScreen& menu = run.device.frames[1];
    const char* expected[] = {
        "",
        " ------------------------------ Cha Ru -------------------------------------",
        " File name :MARKS.TMF",
        " Data : 3",
        "",
        " 1.Insert some data",
        " 2.Insert random data",
        " 3.Copy",
        " 4.Exit",
        ""};
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(rowText(menu, r), expected[r - 1]) << r;
  }
}

TEST(InsertMenu, OtherKeysRedrawIt) {
  for (int key : {int{'5'}, int{'0'}, int{'x'}, kKeyF1}) {
    EditRun run{1, 2, 3};
    run.device.key(key);
    run.screen(insertData);
    EXPECT_EQ(run.device.frames.size(), 2U) << key;
    EXPECT_EQ(run.row(9), " 4.Exit");
    EXPECT_EQ(run.row(10), "");
  }
}

TEST(InsertMenu, WithAnEmptyListTheModesOnlyRedrawTheMenu) {
  EditRun run;
  // A position must lie between 1 and the count, so an empty list has none to offer and the modes
  // must not ask for one.
  run.device.key('4').key('1').key('2').key('3').key('4');
  run.menu();
  EXPECT_TRUE(run.atEditMenu());
  // The Edit menu, the Insert menu, one redraw for each of the three modes, and the Edit menu
  // after '4'.
  EXPECT_EQ(run.device.frames.size(), 6U);
  EXPECT_FALSE(run.everShown(" Insert to :"));
  EXPECT_EQ(run.ws.dataCount, 0);
}

TEST(TypedInsert, PutsTheValuesBehindThePositionAndShowsTheMenuAgain) {
  struct Case {
    const char* position;
    std::vector<float> expected;
  };
  for (const Case& c :
       {Case{"2", {1, 2, 8, 9, 3}}, Case{"3", {1, 2, 3, 8, 9}}, Case{"1", {1, 8, 9, 2, 3}}}) {
    EditRun run{1, 2, 3};
    // The answers are the position, the count and then the values. The position names the value to
    // insert behind, so 3 appends to this list.
    run.device.key('1').line(c.position).line("2").line("8").line("9");
    run.screen(insertData);
    EXPECT_EQ(run.list(), c.expected) << c.position;
    EXPECT_EQ(run.row(4), " Data : 5");
    EXPECT_EQ(run.row(6), " 1.Insert some data");
  }
}

TEST(TypedInsert, ScreenOfATypedInsertion) {
  EditRun run{1, 2, 3};
  run.device.key('1').line("2").line("2").line("8").line("9");
  run.screen(insertData);
  // The frame of the closing pause; " Ready!" on row 24 has scrolled it by one.
  const TextScreen& pause = run.device.frames[run.device.frames.size() - 2];
  const char* expected[] = {" Insert to : 2",
                            " How many : 2",
                            "",
                            " Inserting:",
                            " Input 'end' to stop insert in any time...",
                            " No.  1  Insert",
                            "? 8",
                            " No.  2  Insert",
                            "? 9",
                            "",
                            " Insert is stop.",
                            " You have inserted  2  Data",
                            " Adding to data list , please wait ...",
                            " Ready!",
                            ""};
  for (int r = 10; r <= 24; ++r) EXPECT_EQ(rowText(pause, r), expected[r - 10]) << r;
  EXPECT_EQ(run.device.monotonicMs(), 2000);
}

// The progress line reaches the terminal before the values go in, with
// nothing of the work's end behind it.
TEST(TypedInsert, ThePleaseWaitLineIsShownBeforeTheAdding) {
  EditRun run{1, 2, 3};
  run.device.key('1').line("2").line("1").line("8");
  run.screen(insertData);
  EXPECT_TRUE(presentedAsLastLine(run.device.frames, " Adding to data list , please wait ..."));
}

TEST(TypedInsert, APositionOutsideTheListIsAskedAgain) {
  EditRun run{1, 2, 3};
  run.device.key('1');
  // 0 and 4 are the nearest values outside a list of three. The last two are the ends of the
  // 32-bit range: they can still be read as numbers, and the range check has to refuse them.
  for (const char* refused : {"0", "4", "-1", "-2147483648", "2147483647"})
    run.device.line(refused);
  // This number does not fit 32 bits. The console answers "Overflow" itself and asks again, then
  // 3, 1 and 7 append one value.
  run.device.line("99999999999").line("3").line("1").line("7");
  run.screen(insertData);
  EXPECT_EQ(run.list(), (std::vector<float>{1, 2, 3, 7}));
  EXPECT_TRUE(run.everShown(" Insert to : 2147483647"));
  EXPECT_TRUE(run.everShown("Overflow"));
}

TEST(TypedInsert, EndBeforeTheCountAsksWhetherToStop) {
  struct Case {
    std::vector<const char*> lines;  // after the position
    std::vector<float> expected;
  };
  // After "end", only n or N goes on; "no" and an empty line stop. Stopping keeps what was
  // gathered, and going on keeps the count: with 3 asked for and 5 gathered, 6 and 7 complete it.
  // A count of 0 or an empty one sets no limit, so "end" is the way out.
  const Case cases[] = {
      {{"3", "5", "end", "y"}, {1, 5, 2, 3}},
      {{"3", "5", "END", "Y"}, {1, 5, 2, 3}},
      {{"3", "5", "End", "no"}, {1, 5, 2, 3}},
      {{"3", "5", "end", ""}, {1, 5, 2, 3}},
      {{"3", "5", "end", "N", "6", "7"}, {1, 5, 6, 7, 2, 3}},
      {{"3", "5", "end", "n", "6", "end", "y"}, {1, 5, 6, 2, 3}},
      {{"3", "end", "y"}, {1, 2, 3}},
      {{"0", "5", "6", "end", "n", "7", "end", "x"}, {1, 5, 6, 7, 2, 3}},
      {{"0", "end", "y"}, {1, 2, 3}},
      {{"", "4", "end", "yes"}, {1, 4, 2, 3}},
      {{"2", "", "abc", "file", "5", "6"}, {1, 5, 6, 2, 3}},
      // A count below 0 takes the next line, whatever it is.
      {{"-2", "5"}, {1, 5, 2, 3}},
      {{"-2", "abc"}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    EditRun run{1, 2, 3};
    // The position is 1 in all cases, so the gathered values must appear between 1 and 2.
    run.device.key('1').line("1");
    for (const char* line : c.lines) run.device.line(line);
    run.screen(insertData);
    // Count and number of lines together name the failing case, since several begin with the same
    // count.
    EXPECT_EQ(run.list(), c.expected) << c.lines[0] << " " << c.lines.size();
    EXPECT_EQ(run.row(2),
              " ------------------------------ Cha Ru -------------------------------------");
  }
}

TEST(TypedInsert, TheStopQuestionShowsHowManyOfTheCount) {
  EditRun run{1, 2, 3};
  run.device.key('1').line("1").line("3").line("5").line("end").line("N");
  run.screen(insertData);
  EXPECT_EQ(run.row(16), " No.  1  Insert");
  EXPECT_EQ(run.row(17), "? 5");
  EXPECT_EQ(run.row(18), " No.  2  Insert");
  EXPECT_EQ(run.row(19), "? end");
  // One of three values is in. The word "end" does not count as a value, so after N the screen
  // asks for No. 2 again.
  EXPECT_EQ(run.row(20), " Insert  1  in  3");
  EXPECT_EQ(run.row(21), " Stop Inserting ? Y/N N");
  EXPECT_EQ(run.row(22), " No.  2  Insert");
}

TEST(TypedInsert, WithoutACountTheQuestionComesAlone) {
  EditRun run{1, 2, 3};
  run.device.key('1').line("1").line("0").line("end");
  run.screen(insertData);
  EXPECT_EQ(run.row(17), "? end");
  // With no count there is no total to compare with, so the question follows the answer directly,
  // without a progress row.
  EXPECT_EQ(run.row(18), " Stop Inserting ? Y/N");
}

TEST(TypedInsert, LinesThatAreNotNumbersDoNotCount) {
  EditRun run{1, 2, 3};
  // The count is 1, yet three lines are read: the empty one and "abc" each get their own message,
  // and then 4 fills the single place.
  run.device.key('1').line("1").line("1").line("").line("abc").line("4");
  run.screen(insertData);
  EXPECT_TRUE(run.everShown(" Please input number:"));
  EXPECT_TRUE(run.everShown(" Data error!"));
  EXPECT_EQ(run.list(), (std::vector<float>{1, 4, 2, 3}));
}

TEST(InsertCapacity, NoWayOfInsertingTakesTheListPastItsCapacity) {
  struct Case {
    int count;                       // values in the list before
    std::vector<const char*> lines;  // after the mode key and the position
    char mode;
    int countAfter;
    bool overflowMessage;
  };
  // The list holds at most 10000 values. The count 32767 is the largest 16-bit one, and adding it
  // to 9990 must be refused without wrapping round. A count of 0 stops by itself when the list is
  // full: from 9998 it takes 1 and 2 and needs no "end". Random mode accepts fewer than fill the
  // list: from 9990 it turns down 10 without a message and takes 9.
  const Case cases[] = {
      {9990, {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, '1', 10000, false},
      {9990, {"11"}, '1', 9990, true},
      {9990, {"32767"}, '1', 9990, true},
      {9998, {"0", "1", "2"}, '1', 10000, false},
      {10000, {"0"}, '1', 10000, true},
      {10000, {"-1"}, '1', 10000, true},
      {9999, {"-1", "5"}, '1', 10000, false},
      {9990, {"1", "2", "10"}, '2', 9990, false},
      {9990, {"1", "2", "9", "s"}, '2', 9999, false},
      {9998, {"1", "2"}, '3', 10000, false},
      {9999, {"1", "2"}, '3', 9999, true},
      {10000, {"5", "5"}, '3', 10000, true},
  };
  for (const Case& c : cases) {
    EditRun run;
    // Slot i holds the value i, so a value's old place can be told from the value itself.
    run.fill(c.count);
    run.device.key(c.mode).line("5");
    for (const char* line : c.lines) run.device.line(line);
    // This spare key shows where control went. The Insert menu would read it and redraw, while
    // after a refusal it stays in the queue.
    run.device.key('z');
    run.screen(insertData);
    EXPECT_EQ(run.ws.dataCount, c.countAfter) << c.count << " " << c.mode << " " << c.lines[0];
    // A refusal leaves the Insert screen, the last key unread: it ends the
    // moment the message is held at once. An insertion goes back to the menu.
    if (c.countAfter == c.count) {
      EXPECT_EQ(run.device.keysLeft(), 1U);
      const TextScreen& now = run.console.screen();
      // The comparison covers both directions: the message must stand just above the cursor where
      // it is expected, and must be missing where the refusal is silent.
      EXPECT_EQ(rowText(now, now.row() - 1) == " It will over flow !!!", c.overflowMessage);
    } else {
      EXPECT_EQ(run.row(4), " Data : " + std::to_string(c.countAfter));
    }
    // The position is 5, so slot 5 must keep its value whatever happens behind it.
    EXPECT_EQ(run.ws.DataList[5], 5.0F);
    // The old last value must still end the list. After ten values are added to 9990, slot 10000
    // holds 9990; after a refusal it is still in slot 9990.
    EXPECT_EQ(run.ws.DataList[static_cast<std::size_t>(run.ws.dataCount)],
              static_cast<float>(c.count));
  }
}

// The refusal is seen: it stays on the terminal for a second before the
// screen that follows, in both modes that give it.
TEST(InsertCapacity, TheOverflowRefusalIsShownForASecond) {
  const struct {
    char mode;
    std::vector<const char*> lines;  // after the mode key and the position
  } cases[] = {{'1', {"11"}}, {'3', {"1", "11"}}};
  // Both cases ask for 11 values where 10 fit: by the count in typed mode, by the stretch 1 to 11
  // in copy mode.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EditRun run;
    run.fill(9990);
    run.device.key(c.mode).line("5");
    for (const char* line : c.lines) run.device.line(line);
    const std::int64_t before = run.device.monotonicMs();
    run.screen(insertData);
    ASSERT_FALSE(run.device.frames.empty());
    const TextScreen& held = run.device.lastFrame();
    EXPECT_EQ(rowText(held, held.row() - 1), " It will over flow !!!");
    // No key is queued behind the answers, so nothing cuts the hold short and the full second
    // passes.
    EXPECT_EQ(run.device.monotonicMs() - before, 1000);
  }
}

// Random mode on the list 1, 2, 3 after position 3; the values drawn.
std::vector<float> randomInserted(const char* min, const char* max, const char* count,
                                  const char* kind) {
  EditRun run{1, 2, 3};
  run.device.key('2').line("3").line(min).line(max).line(count).line(kind);
  run.screen(insertData);
  // Position 3 is the end of the list, so the drawn values begin in slot 4 and run to the new
  // count.
  return {run.ws.DataList.begin() + 4, run.ws.DataList.begin() + 1 + run.ws.dataCount};
}

TEST(RandomInsert, WholeNumbersFromTheFixedSequence) {
  // Equal bounds are accepted and leave a single possible value.
  EXPECT_EQ(randomInserted("5", "5", "4", "i"), (std::vector<float>(4, 5.0F)));
  std::vector<float> dice = randomInserted("1", "6", "60", "i");
  ASSERT_EQ(dice.size(), 60U);
  // A new RandomUnit starts the same sequence as a new program run, so the test can work out the
  // draws in step with the list.
  RandomUnit sequence;
  for (float value : dice) {
    // The factor is Max - Min + 1, so that Max can be drawn as well. A draw of 0.5 gives 0.5 * 6 +
    // 1 = 4, and one of 0.99 gives 6.94, cut down to 6.
    EXPECT_EQ(value, std::floor(sequence.next() * 6.0F + 1.0F));
    EXPECT_TRUE(value >= 1 && value <= 6 && value == std::floor(value)) << value;
  }
}

TEST(RandomInsert, EveryOtherAnswerGivesSinglesFromMinUpToMax) {
  // Just the small "i" asks for whole numbers. The capital one falls under the other answers,
  // unlike the Y/N questions, which take both cases.
  for (const char* kind : {"s", "I", "", "x"}) {
    std::vector<float> values = randomInserted("-2", "3", "40", kind);
    ASSERT_EQ(values.size(), 40U) << kind;
    RandomUnit sequence;
    for (float value : values) {
      // The value of r * (Max - Min) + Min, rounded once to a single.
      EXPECT_EQ(value, static_cast<float>(sequence.next() * 5.0 - 2.0)) << kind;
      EXPECT_TRUE(value >= -2 && value < 3) << value;
    }
  }
  EXPECT_EQ(randomInserted("2.5", "2.5", "2", "s"), (std::vector<float>{2.5F, 2.5F}));
}

TEST(RandomInsert, SinglesStayBelowMaxWhenRoundingWouldReachIt) {
  // Near 2^24 the singles are whole numbers, so r * (Max - Min) + Min often
  // rounds to Max.
  std::vector<float> values = randomInserted("16777214", "16777216", "200", "s");
  ASSERT_EQ(values.size(), 200U);
  // A draw of 0.9 gives 16777215.8, whose nearest single is Max itself. Such a result must be
  // brought below Max.
  for (float value : values) EXPECT_LT(value, 16777216.0F);
}

TEST(RandomInsert, TheScreenAndARefusedPairOfBounds) {
  EditRun run{1, 2, 3};
  // Min 5 and Max 1 are refused together and both are asked again. The last answer is typed
  // without being finished, which keeps the question on the screen instead of the menu that would
  // follow.
  run.device.key('2').line("2").line("5").line("1").line("1").line("2").line("1").type("i");
  run.screen(insertData);
  const char* expected[] = {" Insert random number :",
                            " Insert to : 2",
                            " Bound >>>>>>>>>>>>>",
                            " Min : 5",
                            " Max : 1",
                            " Min : 1",
                            " Max : 2",
                            " How many : 1",
                            " <i>=Integer number, <s>=Single-precision floating-point numberi"};
  for (int r = 11; r <= 19; ++r) EXPECT_EQ(run.row(r), expected[r - 11]) << r;
}

TEST(RandomInsert, ACountBelowOneLeavesAtOnce) {
  for (const char* count : {"0", "-3", ""}) {
    EditRun run{1, 2, 3};
    run.device.key('4').key('2').line("1").line("1").line("2").line(count);
    run.menu();
    // The way out leads past the Insert menu to the Edit menu. An empty count acts like 0, which
    // here means nothing to do, while in typed mode it means no limit.
    EXPECT_TRUE(run.atEditMenu()) << count;
    EXPECT_EQ(run.list(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(run.device.monotonicMs(), 0);
  }
}

TEST(CopyInsert, CopiesAStretchBeforeTheListChanges) {
  struct Case {
    const char* position;
    const char* from;
    const char* to;
    std::vector<float> expected;
  };
  // In the second case the stretch lies across the insertion point. Copying 1 to 3 behind position
  // 1 moves the old 2 and 3 to slots 5 and 6, so reading the stretch after that move would pick up
  // the wrong values. Taken beforehand, it gives 1, 1, 2, 3, 2, 3.
  for (const Case& c :
       {Case{"3", "1", "2", {1, 2, 3, 1, 2}}, Case{"1", "1", "3", {1, 1, 2, 3, 2, 3}},
        Case{"2", "2", "2", {1, 2, 2, 3}}, Case{"1", "2", "3", {1, 2, 3, 2, 3}}}) {
    EditRun run{1, 2, 3};
    run.device.key('3').line(c.position).line(c.from).line(c.to);
    run.screen(insertData);
    EXPECT_EQ(run.list(), c.expected) << c.position << " " << c.from << "-" << c.to;
  }
}

TEST(CopyInsert, ARefusedStretchAsksBothAgain) {
  struct Case {
    const char* from;
    const char* to;
  };
  for (Case c : {Case{"2", "1"}, Case{"0", "2"}, Case{"1", "4"}, Case{"1.5", "2"}, Case{"1", "2.5"},
                 Case{"", ""}}) {
    EditRun run{1, 2, 3};
    run.device.key('3').line("3").line(c.from).line(std::string(c.to) + "1").line("3").line("3");
    run.screen(insertData);
    EXPECT_EQ(run.list(), (std::vector<float>{1, 2, 3, 3})) << c.from << "-" << c.to;
    EXPECT_TRUE(run.everShown(std::string(" Copy to : ") + c.to + "1")) << c.to;
    // The frame before the last is the closing pause. Rows 13 and 14 hold the refused pair and
    // rows 15 and 16 the accepted one; the position in row 12 is not asked again.
    const TextScreen& pause = run.device.frames[run.device.frames.size() - 2];
    EXPECT_EQ(rowText(pause, 11), " Copy :");
    EXPECT_EQ(rowText(pause, 12), " Insert to : 3");
    EXPECT_EQ(rowText(pause, 15), " Copy from : 3");
    EXPECT_EQ(rowText(pause, 16), " Copy to : 3");
  }
}

}  // namespace
}  // namespace tallimor
