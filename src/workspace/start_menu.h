// The program's beginning and end: start-up, the start menu and the exit
// screen.
#pragma once

#include "console/console.h"
#include "workspace/main_loop.h"
#include "workspace/workspace.h"

namespace tallimor {

// The whole run: start-up, start menu, then the main loop. Ends by
// ProgramEnd only.
[[noreturn]] void runProgram(Console& console, Workspace& ws, const MainLoopScreens& screens);

// The start menu loop; returns when the user presses "1".
void startMenu(Console& console);

// The closing screen and tune; ends the program.
[[noreturn]] void exitScreen(Console& console);

}  // namespace tallimor
