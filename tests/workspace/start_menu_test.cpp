// Start-up, the start menu and the way into the main loop.
#include "workspace/start_menu.h"

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace tallimor {
namespace {

TEST(StartMenu, IsDrawnBlackOnLightGrey) {
  ProgramRun run;
  run.start();
  EXPECT_EQ(run.row(2),
            " ------------------------------- Tallimor 1.5 ------------------------------");
  // Only the length of this row is checked, not its text.
  EXPECT_EQ(run.row(3).size(), 66U);
  EXPECT_EQ(run.row(4), " 1.Start");
  EXPECT_EQ(run.row(5), " 2.Help");
  EXPECT_EQ(run.row(6), " 3.Exit");
  EXPECT_EQ(run.row(7), " >");
  EXPECT_EQ(run.row(22), " If this is your first time to use this program , please see 'help'");
  EXPECT_EQ(run.device.lastFrame().row(), 8);
  // Blank cells at the top, in the middle and below the last text show that the colours fill the
  // whole screen, not just the written rows.
  for (int row : {1, 12, 24}) {
    EXPECT_EQ(run.device.lastFrame().cell(row, 40), (Cell{' ', 0, 7})) << row;
  }
}

// Esc, x and F1 choose nothing, and after help the menu must be back. No tune may sound, since the
// opening tune belongs to choice 1.
TEST(StartMenu, UnknownKeysRedrawAndHelpComesBack) {
  ProgramRun run;
  run.device.key(kKeyEsc).key('x').key(kKeyF1).key('2');
  run.start();
  EXPECT_EQ(run.device.programsRun, (std::vector<std::string>{"/opt/tallimor/tallimor-help"}));
  EXPECT_EQ(run.row(4), " 1.Start");
  EXPECT_TRUE(run.device.tunes.empty());
}

TEST(StartMenu, AMissingHelpProgramOnlyShowsTheInterpretersMessage) {
  ProgramRun run;
  // Makes the device refuse to start programs. The attempt is still recorded, so the count of 1
  // below means that help was tried once and not repeated.
  run.device.programsStart = false;
  run.device.key('2');
  run.start();
  // The message was drawn at row 8 before the menu was cleared and redrawn.
  EXPECT_EQ(rowText(run.device.frames[run.device.frames.size() - 1], 4), " 1.Start");
  EXPECT_EQ(run.device.programsRun.size(), 1U);
}

TEST(StartMenu, OneStartsANewListWithTheOpeningTune) {
  ProgramRun run;
  bool offered = false;
  // The name is checked inside the hook because the order matters: the new list must be set up
  // before a restore is offered, or it would wipe what was restored. The flag is needed as well,
  // since a hook that is never called would check nothing.
  run.screens.offerRestore = [&](Console&, Workspace& ws) {
    offered = true;
    EXPECT_EQ(ws.fileName, "No name");
  };
  run.device.key('1');
  run.start();
  EXPECT_TRUE(offered);
  ASSERT_EQ(run.device.tunes.size(), 1U);
  EXPECT_EQ(run.device.tunes[0].size(), 11U);
  EXPECT_EQ(run.ws.fileHeader(), "KVB VRNK PROGRAM FILE");
  EXPECT_EQ(run.ws.printing.printColumns[1], 1);
  EXPECT_EQ(run.ws.printing.printColumns[2], 27);
  EXPECT_EQ(run.ws.printing.printColumns[3], 53);
  // Start-up runs straight on into the main loop, which draws its screen and then runs out of
  // keys.
  EXPECT_EQ(run.row(3).substr(60), "  || No name");
  EXPECT_EQ(run.row(18), " Input Data/Command :");
}

TEST(StartMenu, ThreeEndsThroughTheExitScreen) {
  ProgramRun run;
  run.device.key('3');
  std::optional<ProgramEnd> end = run.start();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 0);
  EXPECT_EQ(run.row(11), "                         Thanks  for  your  using  !!!");
  EXPECT_EQ(run.row(6).size(), 55U);
  // The closing tune, then a pause of two seconds.
  ASSERT_EQ(run.device.tunes.size(), 1U);
  // The device's clock counts the waiting: 1050 ms of tune and 2000 ms of pause, 3050 in all.
  EXPECT_EQ(run.device.monotonicMs(), 1050 + 2000);
}

TEST(StartMenu, AnUnexpectedFailureEndsTheProgramWithItsCode) {
  ProgramRun run;
  run.screens.offerRestore = [](Console&, Workspace&) { throw Failure(kDeviceIoError); };
  run.device.key('1');
  std::optional<ProgramEnd> end = run.start();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 1);
  // The exit status is a plain 1, so the failure's own number has to be found in the message.
  EXPECT_NE(end->message.find("57"), std::string::npos);
}

// The end of the start-up is told once, before the first main screen; a
// start-up that fails never tells it, so its crash counts as a failed start.
TEST(StartMenu, TheEndOfTheStartUpIsToldBeforeTheFirstMainScreenOnly) {
  ProgramRun run;
  int told = 0;
  // Starts as true so that a hook that never runs fails the check below.
  bool mainScreenBefore = true;
  run.screens.startUpDone = [&] {
    ++told;
    // The test for no frames must come first, as back() on an empty vector is undefined.
    mainScreenBefore = !run.device.frames.empty() &&
                       rowText(run.device.frames.back(), 18) == " Input Data/Command :";
  };
  // The 5 makes the loop draw a second main screen, which must not tell the end of the start-up
  // again.
  run.device.key('1').line("5");
  run.start();
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(mainScreenBefore);
  EXPECT_EQ(run.ws.dataCount, 1);

  ProgramRun failing;
  failing.screens.offerRestore = [](Console&, Workspace&) { throw Failure(kDeviceIoError); };
  // Shares the counter with the first run, so a total still at 1 means this run told nothing. The
  // hook must therefore come after the restore offer, which throws here.
  failing.screens.startUpDone = [&] { ++told; };
  failing.device.key('1');
  failing.start();
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace tallimor
