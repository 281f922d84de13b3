// The supervising process and the memory it shares with the program.
#include "supervisor/supervisor.h"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>

#include "console/failure.h"
#include "journal/journal_handover.h"
#include "supervisor/published_list.h"
#include "system/fatal_signals.h"
#include "system/process_calls.h"
#include "system/process_ties.h"
#include "system/process_wait.h"
#include "system/signal_actions.h"

namespace tallimor {
namespace {

// The shared page: what the program tells its supervisor and the list as
// the program last showed it. The supervisor reads only the published list,
// which is plain data; the Workspace, whose list is changed in place, stays
// in the program's own memory.
struct SharedState {
  std::atomic<int> listSaved{0};
  std::atomic<int> failureCode{0};
  PublishedList published;
  std::atomic<int> startedUp{0};
  std::atomic<int> restartFailedStarts{0};
  std::atomic<int> restartFailureCode{0};
};
// Shared between two processes, the counters work only without a lock.
static_assert(std::atomic<int>::is_always_lock_free);

SharedState* shared = nullptr;
pid_t supervisorPid = 0;
// The start-up's end when no supervisor shares the page.
bool startedUpUnsupervised = false;
volatile sig_atomic_t programPid = 0;
volatile sig_atomic_t stopSignal = 0;
// The supervisor's waits poll the reading end of this pipe; the handlers of
// the stop requests and of SIGCHLD write into it, so no signal that comes
// just before a wait blocks is missed.
WakePipe wakePipe;
volatile sig_atomic_t wakeWriteEnd = -1;
// How Ctrl-Z was handled before the supervisor took it over: the program
// gets it back. (A program restarted after a crash inherits it ignored.)
struct sigaction programSuspend {};

// How long the program may take to end after a hang-up or a request to stop
// before the supervisor stops it the hard way and saves the list itself.
constexpr auto kStopGrace = std::chrono::seconds(5);

// A hang-up or a stop request reaches the supervisor too: it passes it on
// and lets the program end in an orderly way.
void passOn(int signal) {
  const int saved = errno;
  stopSignal = signal;
  if (programPid > 0) signalProcess(programPid, signal);
  wakeUp(wakeWriteEnd);
  errno = saved;
}

// A child that ended or stopped wakes the supervisor's wait.
void childChanged(int) { wakeUp(wakeWriteEnd); }

// Opens the wake-up pipe and lets SIGCHLD write into it, once, in the
// supervisor only: the program never has either.
void startWakeUps() {
  if (wakePipe.readEnd >= 0 || !wakePipe.open()) return;
  wakeWriteEnd = wakePipe.writeEnd;
  // SA_RESTART: the crash handling's own calls go on.
  handleSignal(SIGCHLD, childChanged, SA_RESTART);
}

// Puts SIGCHLD back and closes the pipe once the waiting is over, with the
// signals that write into it held, so none writes into a closed end.
void stopWakeUps() {
  const HeldSignals held({SIGHUP, SIGTERM, SIGCHLD});
  defaultSignal(SIGCHLD);
  wakeWriteEnd = -1;
  wakePipe.close();
}

// How long a wait may block, in milliseconds, to wake at the deadline (-1
// for no deadline). Without a wake-up pipe a wait looks again every 20 ms.
int blockingMs(std::optional<std::chrono::steady_clock::time_point> deadline) {
  int limit = -1;
  if (deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    limit = static_cast<int>(std::max<std::int64_t>(0, left.count()));
  }
  if (wakePipe.readEnd < 0 && (limit < 0 || limit > 20)) limit = 20;
  return limit;
}

// What the list is once the program has ended, for a fatal signal of the
// supervisor's own to tell.
enum ListLeft : int {
  kNothingToKeep,  // the program ended cleanly, or is being restarted
  kKeptOnDisk,     // its journal holds it, or the crash handling saved it
  kEmpty,          // it held no value
  kMaybeNotKept,   // no journal held it, and the crash handling may not have
};
volatile sig_atomic_t listLeft = kNothingToKeep;

// The line of a supervisor that a fatal signal ends, for each ListLeft.
constexpr const char kFatalLines[][120] = {
    "",
    "Tallimor's supervising process met a fatal signal; the list is kept and offered at the "
    "next start.\n",
    "Tallimor's supervising process met a fatal signal; the list was empty, so nothing was "
    "kept.\n",
    "Tallimor's supervising process met a fatal signal; the list may not have been saved.\n",
};

// The terminal's modes as the program found them, to put back when it dies
// without doing so itself (killed outright, or a handler that could not run).
termios terminalModes{};
bool terminalModesKept = false;

// The end of a supervisor that a fatal signal of its own reached. While the
// program runs, it sees its supervisor gone, gives the terminal back and
// saves the list itself. Once the program has ended, the list's copy on the
// disk is all that is left: the terminal is given back, a line says what
// became of the list, and the supervisor ends as a handled crash does, with
// status 1 rather than by the signal.
void endSupervisorFatally(int) {
  if (programPid == 0) {
    if (terminalModesKept) tcsetattr(STDIN_FILENO, TCSANOW, &terminalModes);
    const char* line = kFatalLines[listLeft];
    std::size_t length = 0;
    while (line[length] != '\0') ++length;
    (void)!write(STDERR_FILENO, line, length);
  }
  _exit(1);
}

// A fatal signal sent to the supervisor from outside (kill -SEGV with its
// process number) while the program runs is meant for the program: it is
// passed on. Any other ends the supervisor (endSupervisorFatally).
void passOnFatal(int signal, siginfo_t* info, void*) {
  if (sentFromOutside(info) && programPid > 0) {
    const int saved = errno;
    signalProcess(programPid, signal);
    errno = saved;
    return;
  }
  endFatally(signal);
}

}  // namespace

void installSupervisorSignals() {
  handleSignal(SIGHUP, passOn);
  handleSignal(SIGTERM, passOn);
  for (int signal : kFatalSignals) handleSignalWithInfo(signal, passOnFatal);
  // Also after the terminal device's own handlers have put the terminal
  // right, in the crash handling with the terminal.
  setFatalEnding(endSupervisorFatally);
  ignoreSignal(SIGINT);
  ignoreSignal(SIGQUIT);
  ignoreSignal(SIGPIPE);
  // Ctrl-Z reaches both processes. The supervisor must not stop before the
  // program has given the terminal back, or the shell would show its prompt
  // under the program's screen: it catches the signal and stops only once
  // it sees the program stopped (waitForProgram).
  programSuspend = signalAction(SIGTSTP);
  if (programSuspend.sa_handler != SIG_IGN) handleSignal(SIGTSTP, [](int) {});
}

namespace {

// The program starts with the signal actions it would have had without a
// supervisor; the terminal device installs its own.
void restoreProgramSignals() {
  for (int signal : {SIGHUP, SIGTERM, SIGPIPE}) defaultSignal(signal);
  for (int signal : kFatalSignals) defaultSignal(signal);
  setFatalEnding(nullptr);
  restoreSignalAction(SIGTSTP, programSuspend);
}

// The list as the program last showed it, in a Workspace of the
// supervisor's own. Its counts are brought into range: memory the program
// scribbled over must still give a file that can be read back.
void copyList(Workspace& into) {
  initialiseWorkspace(into);
  shared->published.copyInto(into.listRecord());
  ListRecord& list = into.listRecord();
  if (list.dataCount < 0 || list.dataCount > kListCapacity) list.dataCount = 0;
  if (list.result.resultDivideCount < 0 || list.result.resultDivideCount > kMaxBands)
    list.result.resultDivideCount = 0;
  list.fileHeaderText.back() = '\0';
}

// Programs the dead program had started (a help program, a restarted copy)
// are told to stop as it dies; they come to the supervisor, which waits a
// little for them, so nothing else is left on the terminal.
void awaitOrphans() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    int status = 0;
    const pid_t got = childChange(-1, status);
    if (got < 0 && errno == ECHILD) return;
    if (got > 0) continue;
    if (std::chrono::steady_clock::now() >= deadline) return;
    awaitReadable({wakePipe.readEnd}, blockingMs(deadline));
    wakePipe.drain();
  }
}

[[noreturn]] void supervise(pid_t child, const SupervisorHandling& handling) {
  const int status = waitForProgram(child, kStopGrace);
  programPid = 0;
  ListJournal journal = takeJournalFromProgram();
  if (WIFSIGNALED(status)) awaitOrphans();
  stopWakeUps();
  if (WIFSIGNALED(status) && terminalModesKept) {
    tcsetattr(STDIN_FILENO, TCSANOW, &terminalModes);
  }
  const AfterProgram next = afterProgram(status, shared->listSaved.load() != 0, stopSignal != 0);
  int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  if (next == AfterProgram::Restart) {
    exitStatus =
        handling.restart({shared->restartFailedStarts.load(), shared->restartFailureCode.load()});
  } else if (next != AfterProgram::Exit) {
    static Workspace ws;
    copyList(ws);
    // The crash handling removes the journal only once the list is saved.
    if (ws.dataCount == 0) {
      listLeft = kEmpty;
    } else {
      listLeft = journal.active() ? kKeptOnDisk : kMaybeNotKept;
    }
    if (next == AfterProgram::CrashWithTerminal) {
      int code = shared->failureCode.load();
      if (WIFSIGNALED(status)) code = failureCodeForSignal(WTERMSIG(status));
      exitStatus = handling.crashWithTerminal(ws, code, journal);
    } else {
      exitStatus = handling.saveWithoutTerminal(ws, journal);
    }
  }
  std::exit(exitStatus);
}

}  // namespace

int waitForProgram(pid_t child, std::chrono::milliseconds grace,
                   const std::function<void()>& beforeBlocking) {
  programPid = child;
  startWakeUps();
  // Readable once the program has ended; where the kernel has no such
  // descriptor, SIGCHLD on the pipe tells the end as it tells a stop.
  const int ended = openProcessDescriptor(child);
  std::optional<std::chrono::steady_clock::time_point> deadline;
  bool killed = false;
  int status = 0;
  for (;;) {
    const pid_t got = childChange(child, status, true);
    if (got == child && WIFSTOPPED(status)) {
      stopThisProcess();
      continue;
    }
    if (got == child) break;
    if (got < 0 && errno != EINTR) {
      status = 0;
      break;
    }
    if (stopSignal != 0 && !killed) {
      if (!deadline) deadline = std::chrono::steady_clock::now() + grace;
      if (std::chrono::steady_clock::now() >= *deadline) {
        signalProcess(child, SIGKILL);
        killed = true;
        continue;
      }
    }
    if (beforeBlocking) beforeBlocking();
    // A stop request or a change of the child that comes from here on
    // finds the pipe, and the wait returns at once.
    awaitReadable({ended, wakePipe.readEnd}, blockingMs(killed ? std::nullopt : deadline));
    wakePipe.drain();
  }
  if (ended >= 0) close(ended);
  return status;
}

int failureCodeForSignal(int signal) {
  switch (signal) {
    case SIGFPE:
      return kDivisionByZero;
    case SIGKILL:  // most often the system's last resort when memory ran out
      return kOutOfMemory;
    default:
      return kIllegalFunctionCall;
  }
}

AfterProgram afterProgram(int waitStatus, bool listSaved, bool stopRequested) {
  if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == kExitRestart) {
    return AfterProgram::Restart;
  }
  if (listSaved) return AfterProgram::Exit;
  if (WIFEXITED(waitStatus)) {
    switch (WEXITSTATUS(waitStatus)) {
      case kExitWithoutTerminal:
        return AfterProgram::SaveWithoutTerminal;
      case kExitTrapFailed:
        return AfterProgram::CrashWithTerminal;
      default:
        return AfterProgram::Exit;
    }
  }
  if (!WIFSIGNALED(waitStatus)) return AfterProgram::Exit;
  switch (WTERMSIG(waitStatus)) {
    case SIGHUP:
    case SIGTERM:
      return AfterProgram::SaveWithoutTerminal;
    case SIGKILL:
      return stopRequested ? AfterProgram::SaveWithoutTerminal : AfterProgram::CrashWithTerminal;
    default:
      return AfterProgram::CrashWithTerminal;
  }
}

Workspace& startSupervised(const SupervisorHandling& handling) {
  static Workspace workspace;
  void* page = sharedMemory(sizeof(SharedState));
  if (page == nullptr) return workspace;
  shared = new (page) SharedState;

  // Signals that come before the program is running are passed on too.
  installSupervisorSignals();
  supervisorPid = thisProcess();
  terminalModesKept = tcgetattr(STDIN_FILENO, &terminalModes) == 0;
  // Orphans of the program come to the supervisor rather than to init.
  adoptDescendantOrphans();
  openJournalHandover();
  const pid_t child = splitProcess();
  if (child < 0) {
    keepProgramEndOfHandover();
    keepSupervisorEndOfHandover();
    restoreProgramSignals();
    shared = nullptr;
    supervisorPid = 0;
    return workspace;
  }
  if (child > 0) {
    keepSupervisorEndOfHandover();
    programPid = child;
    // A signal that arrived between the fork and this line was not passed on.
    if (stopSignal != 0) signalProcess(child, stopSignal);
    supervise(child, handling);
  }
  keepProgramEndOfHandover();
  restoreProgramSignals();
  // A supervisor killed outright must not leave the program running on
  // without it: its death is a hang-up for the program, which then puts
  // the terminal back and saves the list itself. One that died before the
  // tie was made leaves a program with nothing to save yet.
  signalOnParentDeath(SIGHUP);
  if (parentProcess() != supervisorPid) raiseSignal(SIGHUP);
  return workspace;
}

bool isSupervised() { return shared != nullptr && parentProcess() == supervisorPid; }

bool supervisorLost() {
  return shared != nullptr && thisProcess() != supervisorPid && parentProcess() != supervisorPid;
}

void markStartedUp() {
  startedUpUnsupervised = true;
  if (shared != nullptr) shared->startedUp.store(1);
}

bool startedUp() {
  return shared != nullptr ? shared->startedUp.load() != 0 : startedUpUnsupervised;
}

void requestRestart(const FailedStarts& record) {
  if (shared == nullptr) return;
  shared->restartFailedStarts.store(record.count);
  shared->restartFailureCode.store(record.code);
}

void markListSaved() {
  if (shared != nullptr) shared->listSaved.store(1);
}

void publishList(const ListRecord& list) {
  if (shared != nullptr) shared->published.publish(list);
}

void noteFailureCode(int code) {
  if (shared != nullptr) shared->failureCode.store(code);
}

}  // namespace tallimor
