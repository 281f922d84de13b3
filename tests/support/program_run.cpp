// Runs the program, its main loop or one screen on the script device.
#include "support/program_run.h"

#include <utility>

#include "workspace/new_file.h"
#include "workspace/start_menu.h"

namespace tallimor {

// The members are built in the order the struct declares them, so the device exists before the
// console is given it, and the workspace before ws is bound to it.
ProgramRun::ProgramRun(ShellSetup shell)
    : console(device, std::move(shell)), workspace(std::make_unique<Workspace>()), ws(*workspace) {
  initialiseWorkspace(ws);
}

std::optional<ProgramEnd> ProgramRun::start() {
  try {
    runProgram(console, ws, screens);
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const InputExhausted&) {
  }
  return std::nullopt;
}

std::optional<ProgramEnd> ProgramRun::mainLoop() {
  // The loop is entered without runProgram here, so the colour and an empty list are set up first.
  console.setColor(0, 7);
  newFile(ws);
  try {
    tallimor::mainLoop(console, ws, screens);
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const InputExhausted&) {
  }
  return std::nullopt;
}

std::optional<ProgramEnd> ProgramRun::screen(const Screen& run) {
  try {
    // The console and workspace are bound into a callable without arguments, so runTrapped decides
    // what happens to a failure thrown inside the screen.
    runTrapped(console, ws, screens, [&] { run(console, ws); });
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const InputExhausted&) {
  }
  return std::nullopt;
}

}  // namespace tallimor
