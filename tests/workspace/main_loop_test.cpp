// The main screen, its command words and the File menu, driven by keys.
#include "workspace/main_loop.h"

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace tallimor {
namespace {

const std::string kEquals = " " + std::string(79, '=');
const std::string kDashes = " " + std::string(79, '-');

// With no keys typed, the run stops at the first wait for input, so the last frame is the first
// main screen.
TEST(MainScreen, FirstAppearanceShowsNoNameAndAnEmptyStatus) {
  ProgramRun run;
  run.mainLoop();
  EXPECT_EQ(run.row(2),
            " ------------------------------ Tallimor 1.5 ------------------------------");
  // substr throws when the row has fewer than 60 characters, so the row must also reach that far.
  EXPECT_EQ(run.row(3).substr(60), "  || No name");
  EXPECT_EQ(run.row(4), kEquals);
  EXPECT_EQ(run.row(5), "");
  EXPECT_EQ(run.row(17), kDashes);
  EXPECT_EQ(run.row(18), " Input Data/Command :");
  EXPECT_EQ(run.row(19), kDashes);
  EXPECT_EQ(run.row(20), "");
  EXPECT_EQ(run.row(21), kEquals);
  EXPECT_EQ(run.row(22), " Input <help>=help <start>=start <file>=file <edit>=edit <scan>=scan.");
  EXPECT_EQ(run.row(23), kEquals);
  EXPECT_EQ(run.device.lastFrame().cell(1, 1), (Cell{' ', 0, 7}));
  EXPECT_EQ(run.device.lastFrame().row(), 18);
  // The prompt fills columns 1 to 21; the cursor stands one blank after it.
  EXPECT_EQ(run.device.lastFrame().column(), 23);
}

TEST(MainScreen, ATypedNumberIsStoredAndShownWithAGreenStatus) {
  ProgramRun run;
  run.device.line("12.5");
  run.mainLoop();
  ASSERT_EQ(run.ws.dataCount, 1);
  EXPECT_EQ(run.ws.DataList[1], 12.5F);
  EXPECT_EQ(run.row(5), " 1  :  12.5");
  EXPECT_EQ(run.row(20), " Input right .");
  EXPECT_EQ(run.device.lastFrame().cell(20, 2).fg, 2);
  // The green must stop at the status row and leave the rule below it black.
  EXPECT_EQ(run.device.lastFrame().cell(21, 2).fg, 0);
}

// The window is 12 rows high, rows 5 to 16. With 30 values the first one shown is 30 - 12 + 1 =
// 19, and with 13 it is 2; 11 values end on row 15.
TEST(MainScreen, TheListWindowShowsTheTailOfTheList) {
  struct Case {
    int count;
    int firstShown;
    int lastRow;
  };
  for (Case c : {Case{11, 1, 15}, Case{12, 1, 16}, Case{13, 2, 16}, Case{30, 19, 16}}) {
    ProgramRun run;
    // Each value is ten times its position, so a row that pairs the wrong position and value shows
    // up: position 19 must read 190.
    for (int i = 1; i <= c.count; ++i) run.device.line(std::to_string(i * 10));
    run.mainLoop();
    EXPECT_EQ(run.row(5),
              " " + std::to_string(c.firstShown) + "  :  " + std::to_string(c.firstShown * 10))
        << c.count;
    EXPECT_EQ(run.row(c.lastRow),
              " " + std::to_string(c.count) + "  :  " + std::to_string(c.count * 10));
    // From 12 values on, the row after the last value is the dashed rule, so only a shorter list
    // has an empty row to check.
    if (c.lastRow < 16) {
      EXPECT_EQ(run.row(c.lastRow + 1), "");
    }
  }
}

TEST(MainScreen, StatusesOfEmptyBadAndOverflowingLines) {
  struct Case {
    const char* line;
    const char* status;
    int colour;
  };
  // The quoted word counts as a command word but opens no menu: the main screen stays, with a
  // status that has no blank before its full stop. An overflow is reported in green like a stored
  // number, not in red like a bad line.
  for (Case c : {Case{"", " No number .", 14}, Case{"12a", " Error data or command !!!", 4},
                 Case{"1e39", " Over flow ! Data is error >3.402823E + 38 .", 2},
                 Case{"-1e39", " Over flow ! Data is error >3.402823E + 38 .", 2},
                 Case{"\" FILE \"", " Input right.", 0}}) {
    ProgramRun run;
    run.device.line(c.line);
    run.mainLoop();
    EXPECT_EQ(run.ws.dataCount, 0) << c.line;
    EXPECT_EQ(run.row(20), c.status) << c.line;
    EXPECT_EQ(run.device.lastFrame().cell(20, 2).fg, c.colour) << c.line;
    // Classifying a line arms InputTrap; the loop must have put CrashTrap back by the time it
    // waits for the next line.
    EXPECT_EQ(run.ws.trapInForce, Trap::CrashTrap);
  }
}

TEST(MainScreen, AFullListDropsTypedNumbersAndWarns) {
  ProgramRun run;
  // With the list one below its capacity, type two more numbers.
  run.device.line("5").line("6");
  // Sets the count directly and then enters the loop, which spares typing 9999 numbers. The 5
  // takes slot 10000, the last one, and the 6 finds the list full.
  auto fill = [&](Console& console, Workspace& ws) {
    ws.dataCount = kListCapacity - 1;
    mainLoop(console, ws, run.screens);
  };
  run.screen(fill);
  EXPECT_EQ(run.ws.dataCount, kListCapacity);
  EXPECT_EQ(run.ws.DataList[kListCapacity], 5.0F);
  // The array has slots beyond the capacity, so this read is valid; the 0 shows that the 6 was not
  // written past the end of the list.
  EXPECT_EQ(run.ws.DataList[kListCapacity + 1], 0.0F);
  EXPECT_EQ(run.row(20), " Warning !  Data memory is full !!! ( Max=10000)");
  EXPECT_EQ(run.device.lastFrame().cell(20, 2).fg, 2);
  EXPECT_EQ(run.row(16), " 10000  :  5");
}

TEST(MainScreen, CommandWordsRunTheirScreensThenShowInputRightInBlack) {
  ProgramRun run;
  std::vector<std::string> ran;
  run.screens.editMenu = [&](Console&, Workspace&) { ran.push_back("edit"); };
  run.screens.dataScanning = [&](Console&, Workspace&) { ran.push_back("scan"); };
  run.screens.sumUpInteractive = [&](Console&, Workspace&) { ran.push_back("start"); };
  // The quoted edit at the end must run nothing, which is why edit appears only once in the
  // expected order below. Help starts a separate program instead of a screen, so it is missing
  // from that order too.
  run.device.line("Edit").line("SCAN").line("start").line("Help").line("\" edit\"");
  run.mainLoop();
  EXPECT_EQ(ran, (std::vector<std::string>{"edit", "scan", "start"}));
  EXPECT_EQ(run.device.programsRun,
            (std::vector<std::string>{"/opt/tallimor/tallimor-entry-help"}));
  EXPECT_EQ(run.row(20), " Input right.");
  EXPECT_EQ(run.device.lastFrame().cell(20, 2).fg, 0);
}

TEST(FileMenu, ShowsItsChoicesAndLeavesOnSixEscOrAnyOtherKey) {
  // The braced list needs a single element type, so the characters are turned into int to match
  // the key constants.
  for (int key : {int{'6'}, kKeyEsc, int{'x'}, kKeyF1}) {
    ProgramRun run;
    run.device.line("file");
    run.device.key(key);
    run.mainLoop();
    EXPECT_EQ(run.row(20), " Input right .") << key;
    // The text is the one a stored number gets, but here it is black, not green.
    EXPECT_EQ(run.device.lastFrame().cell(20, 2).fg, 0);
  }
  ProgramRun run;
  run.device.line("file");
  // No key follows the word, so the run stops inside the menu and its screen is the last frame.
  run.mainLoop();
  EXPECT_EQ(run.row(2), "                                   File  Menu");
  EXPECT_EQ(run.row(3), " " + std::string(75, '-'));
  EXPECT_EQ(run.row(4), " 1. New");
  EXPECT_EQ(run.row(10), " 7. Exit The Program");
  EXPECT_EQ(run.row(11), "");
  EXPECT_EQ(run.row(12), " Press number to choose.");
}

TEST(FileMenu, NewAsksFirstAndKeepsTheListUnlessAnsweredYesOrNo) {
  struct Case {
    int answer;
    int countAfter;
    int saves;
  };
  // Both numbers typed first are at stake. N clears them without saving, Y saves and then clears,
  // and the other keys go back with the count still 2.
  for (Case c : {Case{'n', 0, 0}, Case{'N', 0, 0}, Case{'y', 0, 1}, Case{'c', 2, 0},
                 Case{kKeyEnter, 2, 0}, Case{' ', 2, 0}, Case{kKeyEsc, 2, 0}}) {
    ProgramRun run;
    int saves = 0;
    // Counts the call and returns true, after which New goes on to clear the list.
    run.screens.saveFile = [&](Console&, Workspace&) { return ++saves > 0; };
    run.device.line("1").line("2").line("file").key('1');
    run.device.key(c.answer);
    run.mainLoop();
    EXPECT_EQ(run.ws.dataCount, c.countAfter) << c.answer;
    EXPECT_EQ(saves, c.saves) << c.answer;
    if (c.countAfter == 0) {
      // New also wipes the status, so the main screen comes back with no message at all.
      EXPECT_EQ(run.row(20), "");
    }
  }
  // The question itself stands under the menu.
  ProgramRun run;
  run.device.line("file").key('1');
  run.mainLoop();
  EXPECT_EQ(run.row(13), " If the file has not been saved, you may lost your data.");
  EXPECT_EQ(run.row(14), " Save it now? Y/N/C(cancel)");
}

TEST(FileMenu, ExitAsksThenShowsTheExitScreenAndPlaysTheClosingTune) {
  ProgramRun run;
  // The first exit is cancelled with c, so the loop must still take the second file command, and
  // only n ends the program.
  run.device.line("file").key('7').key('c').line("file").key('7').key('n');
  std::optional<ProgramEnd> end = run.mainLoop();
  // Stops the test here if there is no end, because reading an empty optional is undefined.
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 0);
  EXPECT_EQ(run.row(2),
            " -------------------------------- Tallimor 1.5 -------------------------------");
  EXPECT_EQ(run.row(4), "                              Applied Program");
  EXPECT_EQ(run.row(11), "                         Thanks  for  your  using  !!!");
  // One tune in all: the cancelled exit must not have played any.
  ASSERT_EQ(run.device.tunes.size(), 1U);
  EXPECT_EQ(run.device.tunes[0].size(), 5U);
}

TEST(FileMenu, AFailedSaveStopsTheNewOrExitThatWasToFollow) {
  for (int key : {int{'1'}, int{'7'}}) {
    ProgramRun run;
    // Fails as a save on a full disk would, with FileTrap in force at the throw. The failure then
    // leads to the File I/O Error screen and back to the loop instead of ending the program.
    run.screens.saveFile = [](Console&, Workspace& ws) -> bool {
      armTrap(ws, Trap::FileTrap);
      throw Failure(kDiskFull);
    };
    run.device.line("5").line("file").key(key).key('y').key(' ');
    std::optional<ProgramEnd> end = run.mainLoop();
    EXPECT_FALSE(end.has_value()) << "no exit after a failed save";
    EXPECT_EQ(run.ws.dataCount, 1) << "no New after a failed save";
    // The File I/O Error screen took the key; the main screen is back.
    bool reported = false;
    // The main screen has since replaced the error screen, so the report has to be looked for in
    // all the frames shown.
    for (const TextScreen& frame : run.device.frames) {
      reported = reported || screenText(frame).find(" File I/O Error.") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(run.row(5), " 1  :  5");
    EXPECT_EQ(run.ws.trapInForce, Trap::CrashTrap);
  }
}

// The capital Y must count as yes, and the save must come exactly once before the end.
TEST(FileMenu, ExitAnsweredYesSavesThenEnds) {
  ProgramRun run;
  int saves = 0;
  run.screens.saveFile = [&](Console&, Workspace&) { return ++saves > 0; };
  run.device.line("file").key('7').key('Y');
  std::optional<ProgramEnd> end = run.mainLoop();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(run.row(11), "                         Thanks  for  your  using  !!!");
}

TEST(FileMenu, HelpRunsTheProgramHelp) {
  ProgramRun run;
  run.device.line("file").key('5');
  run.mainLoop();
  // Key 5 runs a different program from the word help on the main screen, which starts
  // tallimor-entry-help.
  EXPECT_EQ(run.device.programsRun, (std::vector<std::string>{"/opt/tallimor/tallimor-help"}));
  EXPECT_EQ(run.row(20), " Input right .");
}

}  // namespace
}  // namespace tallimor
