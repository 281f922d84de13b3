// The Edit menu's keys, and what a failure inside an edit screen does.
#include "edit/edit_menu.h"

#include <gtest/gtest.h>

#include "edit_run.h"

namespace tallimor {
namespace {

// Runs the Edit menu alone with run.menu(), or from the main prompt with mainLoop() where the way
// back matters. The first tests cover which keys open a screen, leave or redraw. The input trap
// tests then type a number too large for a single inside an edit screen: control goes straight
// back to the main screen with a message, and what was already stored in the list stays.
TEST(EditMenu, ShowsItsChoices) {
  EditRun run;
  run.menu();
  const char* expected[] = {
      "",
      " ------------------------------- Edit Data ---------------------------------",
      "",
      " 1. Amend",
      " 2. Arrage",
      " 3. Delete",
      " 4. Insert",
      " 5. Help",
      " 6. Exit",
      " Input number to choose.",
      ""};
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(run.row(r), expected[r - 1]) << r;
}

TEST(EditMenu, EscOrSixReturnToTheMainScreen) {
  for (int key : {kKeyEsc, int{'6'}}) {
    EditRun run;
    // The main loop reaches the Edit menu through this entry, so it must be set before "edit" is
    // typed.
    run.screens.editMenu = editMenu;
    run.device.line("edit").key(key);
    run.mainLoop();
    EXPECT_EQ(run.row(18), " Input Data/Command :") << key;
    EXPECT_EQ(run.row(20), " Input right.");
  }
}

TEST(EditMenu, KeysItDoesNotOfferRedrawIt) {
  for (int key : {int{'0'}, int{'7'}, int{'x'}, int{'A'}, kKeyF1, kKeyEnter}) {
    EditRun run;
    run.device.key(key);
    run.menu();
    EXPECT_TRUE(run.atEditMenu()) << key;
    EXPECT_EQ(run.device.frames.size(), 2U);
  }
}

TEST(EditMenu, EachNumberOpensItsScreen) {
  struct Case {
    char key;
    int row;
    const char* title;
  };
  // The list holds two values so that the screens are not met in their empty state. Help has its
  // title in row 1, the others in row 2 under an empty row.
  for (Case c : {
           Case{'1', 2,
                " ------------------------------- Amend Data -------------------------------"},
           Case{'2', 2,
                " -------------------------------- Arrange ----------------------------------"},
           Case{'3', 2,
                " ------------------------------ Shan Chu -----------------------------------"},
           Case{'4', 2,
                " ------------------------------ Cha Ru -------------------------------------"},
           Case{'5', 1,
                " ------------------------------ Edit Help -----------------------------------"},
       }) {
    EditRun run{1, 2};
    run.device.key(c.key);
    run.menu();
    EXPECT_EQ(run.row(c.row), c.title) << c.key;
  }
}

TEST(EditMenu, AKeyThatCutsAPauseShortIsTheNextChoice) {
  EditRun run{3, 1, 2};
  // The '3' is already waiting when the pause after sorting begins. It ends the pause but is not
  // used up, so the Edit menu reads it and opens Delete.
  run.device.key('2').line("a").line(">").key('3');
  run.menu();
  EXPECT_EQ(run.list(), (std::vector<float>{3, 2, 1}));
  EXPECT_EQ(run.row(2),
            " ------------------------------ Shan Chu -----------------------------------");
}

// Numbers typed at the main prompt, then the keys of an edit screen.
void typeListThenEdit(EditRun& run, std::initializer_list<const char*> values) {
  // This only queues input. Nothing runs before mainLoop, so the caller can add the keys of the
  // edit screen behind it.
  for (const char* value : values) run.device.line(value);
  run.device.line("edit");
}

TEST(EditInputTrap, AnOverflowInAmendKeepsTheValuesStoredBefore) {
  for (const char* big : {"1e39", "-1e39", "999999999999999999999999999999999999999"}) {
    EditRun run;
    run.screens.editMenu = editMenu;
    typeListThenEdit(run, {"1", "2", "3"});
    // Amend stores value by value: 7 is in slot 1 before the second answer overflows, so the list
    // becomes 7, 2, 3.
    run.device.key('1').line("a").line("7").line(big);
    run.mainLoop();
    EXPECT_EQ(run.list(), (std::vector<float>{7, 2, 3})) << big;
    EXPECT_EQ(run.row(20), " Over flow ! Data is error >3.402823E + 38 .");
    // Column 2 holds the first letter of the message, as its text begins with a blank.
    EXPECT_EQ(run.device.lastFrame().cell(20, 2).fg, 2);
    EXPECT_EQ(run.row(7), " 3  :  3");
    EXPECT_EQ(run.ws.trapInForce, Trap::CrashTrap);
  }
}

TEST(EditInputTrap, AnOverflowInTypedInsertDropsTheGatheredValues) {
  // With 0 the values would go on until "end"; with 3 the overflow comes at the last one. Both
  // must lose 5 and 6, because gathered values enter the list only when the gathering is over.
  for (const char* count : {"0", "3"}) {
    EditRun run;
    run.screens.editMenu = editMenu;
    typeListThenEdit(run, {"1", "2", "3"});
    run.device.key('4').key('1').line("1").line(count).line("5").line("6").line("1e39");
    run.mainLoop();
    EXPECT_EQ(run.list(), (std::vector<float>{1, 2, 3})) << count;
    EXPECT_EQ(run.row(20), " Over flow ! Data is error >3.402823E + 38 .");
    EXPECT_EQ(run.device.lastFrame().cell(20, 2).fg, 2);
    EXPECT_EQ(run.row(18), " Input Data/Command :");
  }
}

TEST(EditInputTrap, AnInsertionFinishedBeforeTheOverflowStays) {
  EditRun run;
  run.screens.editMenu = editMenu;
  typeListThenEdit(run, {"1", "2"});
  // The first insertion is complete with its single value 9 and has changed the list. The second
  // has gathered nothing when 4e38, above the largest single of about 3.4e38, ends it.
  run.device.key('4').key('1').line("2").line("1").line("9");
  run.device.key('1').line("1").line("0").line("4e38");
  run.mainLoop();
  EXPECT_EQ(run.list(), (std::vector<float>{1, 2, 9}));
  EXPECT_EQ(run.row(20), " Over flow ! Data is error >3.402823E + 38 .");
}

}  // namespace
}  // namespace tallimor
