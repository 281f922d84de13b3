// The program: builds the real terminal device and the console, wires the
// screens into the main loop and runs until the exit screen.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/failure.h"
#include "edit/edit_menu.h"
#include "files/file_screens.h"
#include "stats/sum_up.h"
#include "terminal/terminal_device.h"
#include "workspace/start_menu.h"
#include "workspace/workspace.h"

namespace {

// The directory this executable lives in: the help programs sit beside it.
std::string programDirectory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string full(path, static_cast<std::size_t>(length));
  std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

std::string startDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string(".");
}

tallimor::MainLoopScreens programScreens() {
  tallimor::MainLoopScreens screens;
  screens.editMenu = tallimor::editMenu;
  screens.sumUpInteractive = [](tallimor::Console& c, tallimor::Workspace& w) {
    tallimor::sumUp(c, w, 0);
  };
  screens.openFile = tallimor::openFile;
  screens.saveFile = tallimor::saveFile;
  return screens;
}

}  // namespace

int main() {
  using namespace tallimor;
  // The one Workspace of the run; kept off the stack for its 40 KB list.
  static Workspace ws;
  int status = 0;
  std::string message;
  {
    TerminalDevice terminal;
    Console console(terminal, ShellSetup{programDirectory(), startDirectory()});
    try {
      runProgram(console, ws, programScreens());
    } catch (const ProgramEnd& end) {
      status = end.exitStatus;
      message = end.message;
    } catch (const InputExhausted&) {
      status = 1;
      message = "Tallimor stopped: the terminal went away.";
    }
    terminal.shutdown();
  }
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return status;
}
