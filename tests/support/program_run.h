// A whole program run on the script device: start-up or the main loop,
// until the scripted keys run out or the program ends.
#pragma once

#include <memory>
#include <optional>

#include "console/console.h"
#include "console/failure.h"
#include "support/script_device.h"
#include "workspace/main_loop.h"
#include "workspace/workspace.h"

namespace tallimor {

struct ProgramRun {
  explicit ProgramRun(ShellSetup shell = {"/opt/tallimor", "/tmp"});

  // Runs from program start; the ProgramEnd when the program ended, nothing
  // when the keys ran out.
  std::optional<ProgramEnd> start();
  // Runs the main loop on a fresh list, as after start menu "1".
  std::optional<ProgramEnd> mainLoop();
  // Runs a single screen with the failure handling of the main loop.
  std::optional<ProgramEnd> screen(const Screen& screen);

  // The text of a row of the last frame, trailing blanks dropped.
  std::string row(int row) const { return rowText(device.lastFrame(), row); }

  ScriptDevice device;
  Console console;
  std::unique_ptr<Workspace> workspace;
  Workspace& ws;
  MainLoopScreens screens;
};

}  // namespace tallimor
