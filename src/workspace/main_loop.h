// The main loop: the main data-entry screen, its command words and the File
// menu. Every screen returns here and every trap that does not end the
// program continues at its head (MainLoopTop).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/failure.h"
#include "workspace/workspace.h"

namespace tallimor {

// A screen entered from the main loop.
using Screen = std::function<void(Console&, Workspace&)>;
// The Save screen: true when it wrote the list into a file, false when it
// returned having written nothing (an empty or too long name, a refused
// overwrite).
using SaveScreen = std::function<bool(Console&, Workspace&)>;
// A trap's handling of a failure: its code, and its errno and path when the
// system reported it.
using TrapHandler = std::function<void(Console&, Workspace&, const Failure& failure)>;

// The screens and traps that the higher layers supply. A screen left empty
// returns at once, as File menu "6" does.
struct MainLoopScreens {
  Screen editMenu;
  Screen dataScanning;
  Screen sumUpInteractive;
  Screen openFile;
  SaveScreen saveFile;
  Screen printingMenu;
  // The offer to reload an emergency file, run once before the first pass.
  Screen offerRestore;
  // Told once the start-up is over, before the first pass: a crash before
  // it is a start that failed at once.
  std::function<void()> startUpDone;
  // Crash handling; when empty the program ends, reporting the code.
  TrapHandler crashTrap;
};

// Runs the loop from MainLoopTop; returns never (ProgramEnd leaves it).
[[noreturn]] void mainLoop(Console& console, Workspace& ws, const MainLoopScreens& screens);

// One pass from MainLoopTop: draws the main screen, reads and acts on one
// line. Failures go to the caller.
void mainLoopPass(Console& console, Workspace& ws, const MainLoopScreens& screens);

// Hands a failure to the trap in force; returns when the program continues
// at MainLoopTop.
void handleFailure(Console& console, Workspace& ws, const MainLoopScreens& screens,
                   const Failure& failure);

// The failure code of the exception being handled: a Failure's own code, or
// the code an unexpected C++ exception stands for (out of memory, out of
// string space, an illegal function call). Rethrows what is no failure at
// all (ProgramEnd, InputExhausted). Call it only inside a catch block.
int currentFailureCode();

// The exception being handled as a Failure: itself, or the failure code an
// unexpected C++ exception stands for, with no errno and no path. Rethrows
// what is no failure at all. Call it only inside a catch block.
Failure currentFailure();

// Runs the step of an operation whose trap gives no reason on its screen: a
// failure is told in the diagnostic log and then goes on to the trap. The
// step sets pathMetOn to the file it works on, which the log names when the
// failure names none (a write to a file the step opened).
void runTellingFailures(std::string_view operation,
                        const std::function<void(std::string& pathMetOn)>& step);

// Runs a step of the program, handing any failure to the trap in force.
// Returns false when a failure interrupted it.
bool runTrapped(Console& console, Workspace& ws, const MainLoopScreens& screens,
                const std::function<void()>& step);

}  // namespace tallimor
