// The edit screen header and the range selection, as Amend, Arrange and
// Delete use them.
#include "edit/edit_screen.h"

#include <gtest/gtest.h>

#include "edit/amend.h"
#include "edit/arrange.h"
#include "edit/delete.h"
#include "edit_run.h"

namespace tallimor {
namespace {

// Puts Amend, Arrange and Delete through the same checks, since they share the header, the choice
// of all or a stretch, and the From and To prompts. A table gives what differs, and the loops run
// the screen directly or open it by its key from the Edit menu. Opening it from the menu shows
// where control goes afterwards. The later tests mostly use Arrange, where sorting a falling list
// makes the accepted stretch visible in the result.
struct Operation {
  char key;
  Screen screen;
  const char* title;
  const char* choicePrompt;
  const char* emptyLine;
};

// The prompts are kept per screen because Arrange spaces its own differently. Their closing blank
// belongs to the text and sets the column where typing starts.
const Operation kOperations[] = {
    {'1', amendData, " ------------------------------- Amend Data -------------------------------",
     " <a>= all <c>=choose <e>=exit ", " No data to Amend."},
    {'2', arrangeData,
     " -------------------------------- Arrange ----------------------------------",
     " < a >= all < c >=choose < e >=exit ", " No data to Arrange."},
    {'3', deleteData,
     " ------------------------------ Shan Chu -----------------------------------",
     " <a>= all <c>=choose <e>=exit ", " No data to Delete."},
};

TEST(EditScreen, HeaderThenTheChoicePrompt) {
  for (const Operation& op : kOperations) {
    EditRun run{4, 5, 6};
    run.screen(op.screen);
    EXPECT_EQ(run.row(1), "") << op.key;
    EXPECT_EQ(run.row(2), op.title);
    EXPECT_EQ(run.row(3), "");
    EXPECT_EQ(run.row(4), " File :MARKS.TMF");
    EXPECT_EQ(run.row(5), " Data : 3");
    EXPECT_EQ(run.row(6), "");
    // The answer is typed behind the prompt, on its row.
    EXPECT_EQ(run.device.lastFrame().rowText(7).substr(0, std::string(op.choicePrompt).size()),
              op.choicePrompt);
    // No line break follows the prompt. The Amend prompt is 30 characters long, so the cursor
    // waits in column 31 of row 7.
    EXPECT_EQ(run.device.lastFrame().row(), 7);
    EXPECT_EQ(run.device.lastFrame().column(),
              static_cast<int>(std::string(op.choicePrompt).size()) + 1);
  }
}

TEST(EditScreen, AnEmptyListShowsItsLineAndWaitsForAKey) {
  for (const Operation& op : kOperations) {
    EditRun run;
    // The first key opens the screen; 'x' answers its wait and leads back to the menu.
    run.device.key(op.key).key('x');
    run.menu();
    EXPECT_TRUE(run.atEditMenu()) << op.key;
    EXPECT_EQ(run.device.keysLeft(), 0U);
    EXPECT_TRUE(run.everShown(op.emptyLine));
    EXPECT_EQ(rowText(run.device.frames[1], 5), " Data : 0");
    // Frame 0 is the Edit menu and frame 1 the opened screen. The line stands in row 7, where the
    // choice prompt would be.
    EXPECT_EQ(rowText(run.device.frames[1], 7), op.emptyLine);
  }
}

TEST(EditScreen, AnyAnswerButAOrCLeavesAtOnceWithoutChange) {
  for (const Operation& op : kOperations) {
    // Just the single letter counts: "ac" and "all" begin with a valid choice and still leave.
    for (const char* answer : {"e", "x", "", "ac", "E", "all"}) {
      EditRun run{3, 1, 2};
      run.device.key(op.key).line(answer);
      run.menu();
      EXPECT_TRUE(run.atEditMenu()) << op.key << answer;
      EXPECT_EQ(run.list(), (std::vector<float>{3, 1, 2}));
      // The clock has not moved, so leaving shows no pause as finished work does.
      EXPECT_EQ(run.device.monotonicMs(), 0);
    }
  }
}

// Arrange a stretch given by the typed answers; "<" sorts it.
std::vector<float> arrangeWith(std::initializer_list<const char*> lines) {
  // The list falls from 5 to 1, so sorting upwards changes the places inside the stretch and no
  // others: 2 to 4 gives 5, 2, 3, 4, 1.
  EditRun run{5, 4, 3, 2, 1};
  run.device.key('2');
  for (const char* line : lines) run.device.line(line);
  run.device.line("<");
  run.menu();
  return run.list();
}

TEST(EditScreen, CapitalAAndCActAsSmallOnes) {
  EXPECT_EQ(arrangeWith({"A"}), (std::vector<float>{1, 2, 3, 4, 5}));
  EXPECT_EQ(arrangeWith({"C", "2", "4"}), (std::vector<float>{5, 2, 3, 4, 1}));
  // From may equal To. The stretch is then one value and sorting it changes nothing.
  EXPECT_EQ(arrangeWith({"c", "3", "3"}), (std::vector<float>{5, 4, 3, 2, 1}));
}

TEST(EditScreen, ARefusedPairAsksBothAgainWithoutAMessage) {
  struct Case {
    const char* from;
    const char* to;
  };
  // To 6 is one past the list; fractional positions are refused as well.
  for (Case c : {Case{"0", "2"}, Case{"3", "2"}, Case{"1", "6"}, Case{"", "2"}, Case{"-1", "2"},
                 Case{"1.5", "3"}, Case{"1", "2.5"}, Case{"4", "10001"}}) {
    EditRun run{5, 4, 3, 2, 1};
    // Both answers are read before the pair is judged. With "0" and "2", the 2 is still taken as
    // To; if From were asked again at once, the 2 would become From and the later answers would
    // shift.
    run.device.line("c").line(c.from).line(c.to).line("1").line("2").line("<");
    run.screen(arrangeData);
    EXPECT_EQ(run.list(), (std::vector<float>{4, 5, 3, 2, 1})) << c.from << " " << c.to;
    // Right below the choice: the refused pair, then the prompts again.
    EXPECT_EQ(run.row(8), std::string(" From :") + c.from);
    EXPECT_EQ(run.row(9), std::string(" To :") + c.to);
    EXPECT_EQ(run.row(10), " From :1");
    EXPECT_EQ(run.row(11), " To :2");
    EXPECT_EQ(run.row(12), "");
    EXPECT_EQ(run.row(13), " max to min ( > ) OR min to max ( < ) ? <");
  }
}

TEST(EditScreen, ToIsBoundByTheListExceptInAmend) {
  // Delete refuses To = dataCount + 1 and asks again.
  {
    EditRun run{1, 2, 3};
    // With three values, To 4 is refused and the pair 2 to 3 is taken instead. Removing it leaves
    // the 1 alone.
    run.device.key('3').line("c").line("2").line("4").line("2").line("3").line("y");
    run.menu();
    EXPECT_EQ(run.list(), (std::vector<float>{1}));
  }
  // Amend takes it, and any To up to 10000.
  {
    EditRun run{1, 2, 3};
    // The stretch has two positions, so 5 goes to slot 9999 and 6 to slot 10000.
    run.device.key('1').line("c").line("9999").line("10000").line("5").line("6");
    run.menu();
    EXPECT_EQ(run.ws.DataList[9999], 5.0F);
    EXPECT_EQ(run.ws.DataList[10000], 6.0F);
    // Amending beyond the end stores the values but does not lengthen the list.
    EXPECT_EQ(run.ws.dataCount, 3);
  }
}

TEST(EditScreen, TextAtAPositionPromptIsRedoneByTheConsole) {
  EditRun run{5, 4, 3, 2, 1};
  // Text is turned away before the pair is complete, so From alone is asked again and "2" answers
  // it. A number out of range would have used up a To first.
  run.device.line("c").line("two").line("2").line("3").line("<");
  run.screen(arrangeData);
  EXPECT_EQ(run.row(8), " From :two");
  EXPECT_EQ(run.row(10), "Redo from start");
  EXPECT_EQ(run.row(11), " From :2");
  EXPECT_EQ(run.list(), (std::vector<float>{5, 3, 4, 2, 1}));
}

}  // namespace
}  // namespace tallimor
