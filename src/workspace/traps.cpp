// The traps' handling of a failure. Each ends by returning, which continues
// the program at MainLoopTop, or by ending the program.
#include <new>
#include <stdexcept>
#include <string>

#include "console/diagnostic_log.h"
#include "console/failure.h"
#include "workspace/main_loop.h"

namespace tallimor {
namespace {

void inputTrap(StatusLine& status, int code) {
  status.text = code == kOverflow ? " Over flow ! Data is error >3.402823E + 38 ."
                                  : " Error data or command !!!";
  status.colour = StatusColour::Green;
}

void fileTrap(Console& console) {
  for (const char* line : {"", " File I/O Error.", "", " The file have not been saved.", "",
                           " Press any key to return."}) {
    console.printText(line);
  }
  console.readKey();
}

}  // namespace

void handleFailure(Console& console, Workspace& ws, const MainLoopScreens& screens,
                   const Failure& failure) {
  switch (ws.trapInForce) {
    case Trap::InputTrap:
      inputTrap(ws.status, failure.code);
      return;
    case Trap::FileTrap:
      fileTrap(console);
      return;
    default:
      // The PrintTrap and the traps of the crash handling and the reload
      // offer are handled where they are armed; what escapes them, and
      // everything under the CrashTrap, is a crash.
      break;
  }
  // The crash screen shows the code alone; the log keeps the reason.
  logDiagnostic("crash", failure);
  if (screens.crashTrap) {
    screens.crashTrap(console, ws, failure);
    return;
  }
  throw ProgramEnd{1, "Tallimor stopped after an unexpected error (failure code " +
                          std::to_string(failure.code) + ")."};
}

Failure currentFailure() {
  try {
    throw;
  } catch (const Failure& failure) {
    return failure;
  } catch (const std::bad_alloc&) {
    return Failure(kOutOfMemory);
  } catch (const std::length_error&) {
    return Failure(kOutOfStringSpace);
  } catch (const std::exception&) {
    return Failure(kIllegalFunctionCall);
  }
}

int currentFailureCode() { return currentFailure().code; }

void runTellingFailures(std::string_view operation,
                        const std::function<void(std::string& pathMetOn)>& step) {
  std::string pathMetOn;
  try {
    step(pathMetOn);
  } catch (const std::exception&) {
    Failure failure = currentFailure();
    if (failure.path.empty()) failure.path = pathMetOn;
    logDiagnostic(operation, failure);
    throw;
  }
}

bool runTrapped(Console& console, Workspace& ws, const MainLoopScreens& screens,
                const std::function<void()>& step) {
  Failure failure(0);
  try {
    step();
    return true;
  } catch (const std::exception&) {
    failure = currentFailure();
  }
  handleFailure(console, ws, screens, failure);
  return false;
}

}  // namespace tallimor
