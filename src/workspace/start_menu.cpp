// Start-up sequence, start menu and exit screen.
#include "workspace/start_menu.h"

#include "console/failure.h"
#include "workspace/new_file.h"

namespace tallimor {

// Takes the program from a reset Workspace to its end. runProgram clears the state, arms the crash
// trap, then runs the menu, the new list and the restore offer as one trapped step before it hands
// over to the main loop. Key 3 in the menu leaves through exitScreen, which throws ProgramEnd
// instead of returning.
void startMenu(Console& console) {
  for (;;) {
    console.setColor(0, 7);
    console.clearScreen();
    console.printText("");
    console.printText(
        " ------------------------------- Tallimor 1.5 ------------------------------");
    console.printText(" A list keeper for marks: type, edit, sum up, save and print them.");
    console.printText(" 1.Start");
    console.printText(" 2.Help");
    console.printText(" 3.Exit");
    console.printText(" >");
    console.locate(22);
    console.printText(" If this is your first time to use this program , please see 'help'");
    console.locate(7);
    console.printText("");

    std::string key = console.readKey();
    if (key == "1") return;
    // No return here: once the help is left, the loop clears and redraws the menu, as it does
    // after an unknown key.
    if (key == "2") console.runShell("TM15_H.EXE");
    if (key == "3") exitScreen(console);
  }
}

void exitScreen(Console& console) {
  console.clearScreen();
  console.printText("");
  console.printText(
      " -------------------------------- Tallimor 1.5 -------------------------------");
  console.printText("");
  console.printText("                              Applied Program");
  console.printText("");
  console.printText("                        Made by the Tallimor team, 2026");
  for (int row = 7; row <= 10; ++row) console.printText("");
  console.printText("                         Thanks  for  your  using  !!!");
  console.playTune("c10e10g10e10>c8");
  console.pause(2);
  throw ProgramEnd{0, ""};
}

void runProgram(Console& console, Workspace& ws, const MainLoopScreens& screens) {
  initialiseWorkspace(ws);
  armTrap(ws, Trap::CrashTrap);
  // False only when a step threw and the trap's handling returned; the steps after the failing one
  // are then skipped.
  bool started = runTrapped(console, ws, screens, [&] {
    startMenu(console);
    newFile(ws);
    console.playTune("g13e13e7f13d13d7c13e13g11g11c5");
    if (screens.offerRestore) screens.offerRestore(console, ws);
  });
  // A trap that continues at MainLoopTop during start-up still reaches the
  // main loop with a fresh list.
  if (!started && ws.fileName.empty()) newFile(ws);
  // Reached after a trapped failure too, before the main loop starts.
  if (screens.startUpDone) screens.startUpDone();
  mainLoop(console, ws, screens);
}

}  // namespace tallimor
