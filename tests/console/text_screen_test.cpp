// The printing rules of the screen model.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include "support/script_device.h"

namespace tallimor {
namespace {

// Ten characters from column 75 would need columns up to 84, so the whole text moves to row 4 and
// row 3 stays blank.
TEST(TextScreen, FitRuleMovesALongTextToTheNextRow) {
  TextScreen screen;
  screen.moveTo(3, 75);
  screen.printText("0123456789", Ending::None);
  EXPECT_EQ(rowText(screen, 3), "");
  EXPECT_EQ(rowText(screen, 4), "0123456789");
  EXPECT_EQ(screen.column(), 11);

  // From column 1 a text longer than a row simply runs on.
  screen.moveTo(6, 1);
  // Starting on a new row would not help here, so the text is split: 80 characters on row 6 and
  // the other five on row 7.
  screen.printText(std::string(85, 'x'), Ending::None);
  EXPECT_EQ(rowText(screen, 6), std::string(80, 'x'));
  EXPECT_EQ(rowText(screen, 7), "xxxxx");
}

TEST(TextScreen, EachRowsTextIsItsOwnEvenWithinOneExpression) {
  TextScreen screen;
  screen.printText("first", Ending::LineEnd);
  screen.printText("second", Ending::LineEnd);
  // Both calls stand in one expression, so a buffer shared between calls would make the two rows
  // look equal.
  EXPECT_NE(screen.rowText(1), screen.rowText(2));
  EXPECT_EQ(screen.rowText(1).substr(0, 6) + screen.rowText(2).substr(0, 6), "first second");
}

// The row is full after 80 characters, yet the line end adds no blank row: "next" lands on row 2
// and its own line end leaves the cursor on row 3.
TEST(TextScreen, AFullRowFollowedByALineEndTakesOneRow) {
  TextScreen screen;
  screen.printText(std::string(80, '='), Ending::LineEnd);
  screen.printText("next", Ending::LineEnd);
  EXPECT_EQ(rowText(screen, 1), std::string(80, '='));
  EXPECT_EQ(rowText(screen, 2), "next");
  EXPECT_EQ(screen.row(), 3);
}

TEST(TextScreen, MovingToARowAfterAFullRowStartsAtColumnOne) {
  TextScreen screen;
  screen.printText(std::string(80, 'x'), Ending::None);
  // Column 0 is passed right after a full row. The text must still begin at the left of row 7, and
  // the empty row 8 shows that no wrap is left pending.
  screen.moveTo(7, 0);
  screen.printText("ab", Ending::None);
  EXPECT_EQ(rowText(screen, 7), "ab");
  EXPECT_EQ(rowText(screen, 8), "");
}

TEST(TextScreen, ALineEndOnRow24ScrollsRowsOneTo24Only) {
  TextScreen screen;
  screen.setColors(0, 7);
  screen.clear();
  for (int i = 1; i <= 24; ++i) screen.printText("line " + std::to_string(i), Ending::LineEnd);
  EXPECT_EQ(rowText(screen, 1), "line 2");
  EXPECT_EQ(rowText(screen, 23), "line 24");
  EXPECT_EQ(rowText(screen, 24), "");
  EXPECT_EQ(screen.cell(24, 1).bg, 7);  // the new row takes the current background
  EXPECT_EQ(rowText(screen, 25), "");
  EXPECT_EQ(screen.cell(25, 1).bg, 0);  // row 25 is never written
  EXPECT_EQ(screen.row(), 24);
}

// Zones begin at columns 1, 15, 29, 43 and 57. A cursor already on a zone start goes on to the
// following one, as 15 to 29, and from 57 onwards the step is a line end.
TEST(TextScreen, PrintZonesAndTabs) {
  struct Case {
    int startColumn;
    int expectedColumn;
    int expectedRow;
  };
  for (Case c : {Case{1, 15, 1}, Case{14, 15, 1}, Case{15, 29, 1}, Case{43, 57, 1}, Case{56, 57, 1},
                 Case{57, 1, 2}, Case{70, 1, 2}}) {
    TextScreen screen;
    screen.moveTo(1, c.startColumn);
    screen.nextZone();
    EXPECT_EQ(screen.column(), c.expectedColumn) << "from column " << c.startColumn;
    EXPECT_EQ(screen.row(), c.expectedRow) << "from column " << c.startColumn;
  }

  TextScreen screen;
  screen.moveTo(5, 40);
  // Column 27 is already behind the cursor at 40, so the tab goes to the next row and passes 26
  // blanks.
  screen.tabTo(27);
  EXPECT_EQ(screen.row(), 6);
  EXPECT_EQ(screen.column(), 27);
  EXPECT_EQ(screen.rowText(6).substr(0, 26), std::string(26, ' '));
}

// The two cells checked are opposite corners of the text area, rows 1 to 24. Both take the colours
// set before the clear, and the cursor returns to the top left.
TEST(TextScreen, ClearFillsTheTextAreaInTheCurrentColours) {
  TextScreen screen;
  screen.setColors(0, 7);
  screen.printText("text", Ending::None);
  screen.clear();
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 0, 7}));
  EXPECT_EQ(screen.cell(24, 80), (Cell{' ', 0, 7}));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

}  // namespace
}  // namespace tallimor
