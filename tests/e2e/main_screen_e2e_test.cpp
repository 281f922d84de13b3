// The main screen in a real terminal: the first appearance, typed values
// filling and then shifting the list window, the coloured status line, and
// the File menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using MainScreenE2eTest = ProgramTest;

// True when the cells of the status row, row 20, read the text in the
// shade on light grey, and nothing stands behind the text.
::testing::AssertionResult statusIs(TmuxTerminal& terminal, const std::string& text, Shade shade) {
  PaneCells cells = terminal.cells();
  // Rows and cells count from 0 here, so row 20 is cells[19]. The length test also keeps row[i] in
  // the loop below within the row.
  if (cells.size() < 20 || cells[19].size() < text.size()) {
    return ::testing::AssertionFailure() << "no status row in the capture";
  }
  const std::vector<PaneCell>& row = cells[19];
  // The position of the last non-blank plus one is the length of what the row shows: 14 for "
  // Input right .". On a blank row the search gives npos, which wraps to 0 when one is added, so
  // only an empty text matches. A text ending in a blank could never match.
  if (cellText(row, 0, row.size()).find_last_not_of(' ') + 1 != text.size() ||
      cellText(row, 0, text.size()) != text) {
    return ::testing::AssertionFailure()
           << "status row reads \"" << cellText(row, 0, row.size()) << "\"";
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A blank shows no foreground colour, so only the visible characters are held to the two
    // shades.
    if (text[i] == ' ') continue;
    if (!isShade(row[i].fg, shade) || !isShade(row[i].bg, Shade::LightGrey)) {
      return ::testing::AssertionFailure()
             << "status cell " << i + 1 << " has colours " << row[i].fg << " on " << row[i].bg;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(MainScreenE2eTest, TypedValuesFillAndShiftTheListWindowWithAColouredStatus) {
  startProgram();
  // A failed ASSERT inside the helper returns from the helper alone; the wrapper ends the test
  // too.
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  std::vector<std::string> rows = terminal->rows();
  ASSERT_EQ(rows.size(), 25U);
  // Index 60 is column 61, and five characters come before the name, which puts it in column 66.
  EXPECT_EQ(rows[2].substr(60), "  || No name") << "the name begins in column 66";
  EXPECT_EQ(rows[3], kEqualsRule);
  for (int row = 5; row <= 16; ++row) EXPECT_EQ(rows[row - 1], "") << "row " << row;
  EXPECT_EQ(rows[16], kDashRule);
  EXPECT_EQ(rows[18], kDashRule);
  EXPECT_EQ(rows[19], "") << "the status starts empty";
  EXPECT_EQ(rows[20], kEqualsRule);
  EXPECT_EQ(rows[21], " Input <help>=help <start>=start <file>=file <edit>=edit <scan>=scan.");
  EXPECT_EQ(rows[22], kEqualsRule);
  // tmux counts the cursor from 0: row 18, column 23. The prompt is 21 characters long, so one
  // blank cell lies between it and the typing.
  EXPECT_EQ(terminal->format("#{cursor_y},#{cursor_x}"), "17,22")
      << "the typing follows the prompt";

  enterLine("12.5");
  enterLine("-3");
  // Entry n stands on row n + 4 until the window is full. A minus sign takes the cell that stays
  // blank before a positive value.
  ASSERT_TRUE(terminal->waitForRow(6, " 2  : -3"));
  EXPECT_EQ(terminal->rows()[4], " 1  :  12.5");
  EXPECT_TRUE(statusIs(*terminal, " Input right .", Shade::Green));

  enterLine("12a");
  // A refused line changes no list row, so the status row is the one to wait for.
  ASSERT_TRUE(terminal->waitForRow(20, " Error data or command !!!"));
  EXPECT_TRUE(statusIs(*terminal, " Error data or command !!!", Shade::Red));
  EXPECT_EQ(terminal->rows()[6], "") << "a bad line stores nothing";

  enterLine("");
  ASSERT_TRUE(terminal->waitForRow(20, " No number ."));
  EXPECT_TRUE(statusIs(*terminal, " No number .", Shade::Yellow));

  // Values 3 to 14: the window then holds the last twelve, entries 3 to 14,
  // each one row higher per value once it is full.
  for (int value = 3; value <= 14; ++value) enterLine(std::to_string(value * 10));
  ASSERT_TRUE(terminal->waitForRow(16, " 14  :  140"));
  rows = terminal->rows();
  // Entry 3 is at rows[4] and entry 14 at rows[15]. Each value is ten times its entry number,
  // which holds only if the refused line and the empty one used up no number.
  for (int entry = 3; entry <= 14; ++entry) {
    const std::string number = std::to_string(entry);
    EXPECT_EQ(rows[entry + 1], " " + number + "  :  " + number + "0") << screenText(rows);
  }
  EXPECT_EQ(rows[1], kMainTitleRow);
  EXPECT_EQ(rows[16], kDashRule);
  EXPECT_EQ(rows[17], kPromptRow);
  EXPECT_EQ(rows[18], kDashRule);
  EXPECT_TRUE(statusIs(*terminal, " Input right .", Shade::Green));
}

TEST_F(MainScreenE2eTest, FileWordOpensTheFileMenuAndSixComesBack) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("7");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  7"));

  // The capital letter is deliberate input: the word is taken although the screen lists it as
  // "file".
  enterLine("File");
  ASSERT_TRUE(terminal->waitForRow(2, "                                   File  Menu"));
  std::vector<std::string> rows = terminal->rows();
  EXPECT_EQ(rows[2], " " + std::string(75, '-'));
  const std::vector<std::string> choices{" 1. New",
                                         " 2. Open",
                                         " 3. Save",
                                         " 4. Print",
                                         " 5. Help",
                                         " 6. Exit Menu",
                                         " 7. Exit The Program"};
  for (std::size_t i = 0; i < choices.size(); ++i) EXPECT_EQ(rows[3 + i], choices[i]);
  EXPECT_EQ(rows[10], "");
  EXPECT_EQ(rows[11], " Press number to choose.");
  EXPECT_FALSE(showsText(rows, kPromptRow)) << "the menu has a screen of its own";

  // The menu acts on the key alone, with no Enter.
  terminal->type("6");
  ASSERT_TRUE(terminal->waitForRow(18, kPromptRow));
  EXPECT_EQ(terminal->rows()[4], " 1  :  7") << "the list is kept";
  // The status keeps its words across the menu but is expected in black, not in the green that
  // follows a typed value.
  EXPECT_TRUE(statusIs(*terminal, " Input right .", Shade::Black));
}

}  // namespace
}  // namespace tallimor::e2e
