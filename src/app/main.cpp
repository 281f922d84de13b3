// The program: splits off its supervisor, builds the real terminal device
// and the console, wires the screens into the main loop and runs until the
// exit screen or the restart after a crash. The options --help and --version
// are answered before any of that.
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program_location.h"
#include "console/console.h"
#include "console/diagnostic_log.h"
#include "console/failure.h"
#include "console/helper_program.h"
#include "console/run_notices.h"
#include "console/terminal_lines.h"
#include "console/time_scale.h"
#include "edit/edit_menu.h"
#include "file_screens/file_screens.h"
#include "journal/list_journal.h"
#include "recovery/crash_handling.h"
#include "recovery/headless_device.h"
#include "recovery/left_journals.h"
#include "recovery/offer_restore.h"
#include "recovery/restart_or_stop.h"
#include "stats/sum_up.h"
#include "supervisor/restart.h"
#include "supervisor/run_journal.h"
#include "supervisor/supervisor.h"
#include "system/own_executable.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_type.h"
#include "view/data_scanning.h"
#include "view/printing_menu.h"
#include "workspace/main_loop.h"
#include "workspace/start_menu.h"
#include "workspace/workspace.h"

namespace {

using namespace tallimor;

std::string startDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string(".");
}

MainLoopScreens programScreens(ListJournal& journal) {
  MainLoopScreens screens;
  screens.editMenu = editMenu;
  screens.dataScanning = dataScanning;
  screens.sumUpInteractive = [](Console& c, Workspace& w) { sumUp(c, w, 0); };
  screens.openFile = openFile;
  screens.saveFile = saveFile;
  screens.printingMenu = printingMenu;
  screens.offerRestore = offerRestore;
  screens.startUpDone = markStartedUp;
  screens.crashTrap = [&journal](Console& c, Workspace& w, const Failure& failure) {
    noteHandledCrash(failure);
    // An empty list leaves no emergency file: a start that fails at once,
    // time after time, must not bury the offer of a list that was saved.
    handleCrash(c, w, failure.code, markListSaved, EmptyList::Skip, &journal);
  };
  return screens;
}

// Whether there is a terminal to show the crash screen on.
bool terminalUsable() {
  termios settings{};
  const char* term = std::getenv("TERM");
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tcgetattr(STDIN_FILENO, &settings) == 0 &&
         term != nullptr && *term != '\0' && terminalAddressesCursor();
}

// A line after the full-screen part, its names shown as the screens show
// them.
void say(const std::string& message) {
  if (message.empty()) return;
  std::fprintf(stderr, "%s\n", terminalLines(message, terminalTakesUtf8()).c_str());
}

// What the run noted for the user (journals the start had to keep, a
// printer that cannot be, a run without its journal), said once the
// terminal is given back, as the run ends or makes way for a fresh
// instance. Each process says what it noted itself.
void sayEndOfRunNotices() {
  for (const std::string& notice : takeEndOfRunNotices()) say(notice);
}

// Replaces this process by a fresh instance that knows the record; returns
// the exit status when that cannot be done.
int startAfresh(const std::string& executable, const FailedStarts& record) {
  // The fresh instance finds no kept journal again: this run tells of them.
  sayEndOfRunNotices();
  restartAfresh(executable, record);
  say(kNotStartedAgainMessage);
  return 1;
}

// The crash handling's last step, once the terminal is given back: a fresh
// instance in this process's place, or the stop when the start has failed
// at once too often. Returns only with the exit status of a stop.
int restartOrStop(const std::string& executable, const Failure& failure) {
  const AfterCrash next = afterCrashStep(failure);
  switch (next.step) {
    case AfterCrashStep::Stop:
      say(next.message);
      return 1;
    case AfterCrashStep::SupervisorRestarts:
      requestRestart(next.record);
      return kExitRestart;
    case AfterCrashStep::RestartHere:
      break;
  }
  return startAfresh(executable, next.record);
}

// The crash handling's saving steps with no terminal to show them on.
int saveWithoutTerminal(const ShellSetup& setup, Workspace& ws, ListJournal& journal) {
  HeadlessDevice device;
  Console console(device, setup);
  console.setTimeScale(timeScaleFrom(std::getenv(kTimeScaleVariable)));
  const CrashState state = saveAfterCrash(console, ws, 0, {}, EmptyList::Skip, &journal);
  say(savedWithoutTerminalMessage(state, terminalUsable(), supervisorLost()));
  return 1;
}

// The whole crash handling, on a terminal of its own, ending in the restart.
int crashWithTerminal(const ShellSetup& setup, Workspace& ws, int code, ListJournal& journal) {
  if (!terminalUsable()) return saveWithoutTerminal(setup, ws, journal);
  int status = 1;
  std::string message;
  std::string restartWith;
  {
    TerminalDevice terminal;
    Console console(terminal, setup);
    console.setTimeScale(timeScaleFrom(std::getenv(kTimeScaleVariable)));
    console.setColor(0, 7);
    try {
      handleCrash(console, ws, code, {}, EmptyList::Skip, &journal);
    } catch (const ProgramEnd& end) {
      status = end.exitStatus;
      message = end.message;
      restartWith = end.restartWith;
    } catch (const InputExhausted&) {
      // The list is saved by now; only the restart is left undone.
    }
    terminal.shutdown();
  }
  say(message);
  return restartWith.empty() ? status : restartOrStop(restartWith, Failure(code));
}

// How a run of the program ended, when it did not end through ProgramEnd.
enum class RunEnd { Ended, WithoutTerminal, TrapFailed };

int runOnTerminal(const ShellSetup& setup, Workspace& ws, RunJournal& run) {
  ListJournal& journal = run.journal();
  int status = 0;
  int code = 0;
  std::string message;
  std::string restartWith;
  RunEnd ending = RunEnd::Ended;
  {
    TerminalDevice terminal;
    Console console(terminal, setup);
    console.setTimeScale(timeScaleFrom(std::getenv(kTimeScaleVariable)));
    // What a frame shows is on the disk and in the supervisor's copy first;
    // a frame left out because keys were typed ahead costs neither.
    console.setBeforeFrame([&ws, &run] {
      run.commit(ws);
      publishList(ws.listRecord());
    });
    try {
      runProgram(console, ws, programScreens(journal));
    } catch (const ProgramEnd& end) {
      status = end.exitStatus;
      message = end.message;
      // The exit screen (or a restarted copy that ended) is a clean end.
      if (status == 0) journal.remove();
      restartWith = end.restartWith;
    } catch (const InputExhausted&) {
      ending = RunEnd::WithoutTerminal;
    } catch (const std::exception&) {
      // A failure inside a trap's own handling: no trap is left to take it.
      ending = RunEnd::TrapFailed;
      const Failure failure = currentFailure();
      code = failure.code;
      logDiagnostic("trap", failure);
    }
    terminal.shutdown();
  }
  switch (ending) {
    case RunEnd::Ended:
      say(message);
      return restartWith.empty() ? status : restartOrStop(restartWith, handledCrash());
    case RunEnd::WithoutTerminal:
      return isSupervised() ? kExitWithoutTerminal : saveWithoutTerminal(setup, ws, journal);
    case RunEnd::TrapFailed:
      say(trapFailedMessage(code));
      if (!isSupervised()) return crashWithTerminal(setup, ws, code, journal);
      noteFailureCode(code);
      return kExitTrapFailed;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  noteFirstArgument(argv[0]);  // where the help and printout programs are found
  if (const std::optional<int> answered = answerCommandLine({argv + 1, argv + argc})) {
    return *answered;
  }
  const std::string program = programDirectory(argv[0]);
  const ShellSetup setup{program, startDirectory(),
                         installedHelperDirectory(program, "tallimor-help")};
  SupervisorHandling handling;
  handling.crashWithTerminal = [&setup](Workspace& ws, int code, ListJournal& journal) {
    return crashWithTerminal(setup, ws, code, journal);
  };
  handling.saveWithoutTerminal = [&setup](Workspace& ws, ListJournal& journal) {
    return saveWithoutTerminal(setup, ws, journal);
  };
  // Journals left by programs that are gone become emergency files before
  // the start menu, so its offer shows them. This run's own is made only
  // once its list holds a value.
  for (const std::string& notice : convertLeftJournals(setup)) noteForEndOfRun(notice);
  std::atexit(sayEndOfRunNotices);
  RunJournal journal(setup.driveDirectory);
  handling.restart = [&setup](const FailedStarts& record) {
    return startAfresh(restartExecutable(setup), record);
  };
  takeFailedStartsBefore();
  Workspace& ws = startSupervised(handling);
  // What was noted before the split is the supervisor's to say: it ends last.
  if (isSupervised()) takeEndOfRunNotices();
  return runOnTerminal(setup, ws, journal);
}
