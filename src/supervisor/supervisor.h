// The supervising process: the user's list outlives the program's own death.
//
// At start the program splits in two. The parent, the supervisor, does
// nothing but wait; the child runs the program and publishes the list each
// frame shows into memory shared with the supervisor. A failure the program
// notices is handled by the program itself (the CrashTrap). When the program
// dies instead (a fatal signal, a kill) or has to end without its terminal
// (a hang-up, a request to stop), the supervisor, whose memory no fault of
// the program can have touched, copies the list out of the shared page and
// runs the crash handling on it: with the terminal after a fatal signal,
// without it after a hang-up or a stop.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "journal/list_journal.h"
#include "supervisor/restart.h"
#include "workspace/workspace.h"

namespace tallimor {

// How the program tells its supervisor why it ended.
inline constexpr int kExitWithoutTerminal = 3;  // hang-up, or told to stop
inline constexpr int kExitTrapFailed = 4;       // a failure inside a trap's handling
inline constexpr int kExitRestart = 5;          // a fresh instance is to take its place

// What the supervisor does with the list when the program could not.
struct SupervisorHandling {
  // The crash handling with the terminal, ending in a restart; the code is
  // the one to show, the journal the one the program handed over (inactive
  // when it handed none), for the crash handling to end. Returns the exit
  // status.
  std::function<int(Workspace& ws, int code, ListJournal& journal)> crashWithTerminal;
  // The crash handling's saving steps without a terminal, the journal as
  // above. Returns the exit status.
  std::function<int(Workspace& ws, ListJournal& journal)> saveWithoutTerminal;
  // The restart the program asked for, with the failed starts it counted:
  // replaces the supervisor by a fresh instance. Returns the exit status
  // when it cannot.
  std::function<int(const FailedStarts& record)> restart;
};

// Splits the process. In the supervisor it waits for the program's end,
// handles it and exits; it returns only in the program, with the Workspace
// of the run. Where no memory can be shared or no process started, the
// program runs unsupervised in this process.
Workspace& startSupervised(const SupervisorHandling& handling);

// Whether a supervisor is still watching this program.
bool isSupervised();

// Makes the list what the supervisor saves should the program end without
// saving it: called before every frame, so the copy is always a list the
// user was shown.
void publishList(const ListRecord& list);

// Whether the program was started supervised and its supervisor has gone
// (killed outright): the program then gets a hang-up and saves the list
// itself.
bool supervisorLost();

// Called once the start-up has run, before the first main screen; a crash
// before it is a start that failed at once.
void markStartedUp();
// Whether the start-up has run; in the supervisor, the program's.
bool startedUp();

// Called by the program before it ends with kExitRestart: the failed
// starts the fresh instance is to know of.
void requestRestart(const FailedStarts& record);

// Called by the program's own crash handling once its emergency file is
// written, so the supervisor does not save the list a second time.
void markListSaved();

// The failure code the supervisor shows when the program ends with
// kExitTrapFailed.
void noteFailureCode(int code);

// The supervisor's part in the signals, taken before the program is
// started: a hang-up or a stop request is passed on to the program and
// starts its grace, fatal signals sent from outside are passed on, Ctrl-C
// and Ctrl-\\ are ignored, and Ctrl-Z waits for the program's own stop.
void installSupervisorSignals();

// The supervisor's wait for the program, its child, with the supervisor's
// signals in place: returns its wait status once it has ended. After a stop
// request, however close to the wait it came, the program has the grace to
// end, then it is killed; when it stops (Ctrl-Z) this process stops too.
// The wait blocks on descriptors, never on the child itself; beforeBlocking
// runs each time just before it blocks (tests deliver a signal there).
int waitForProgram(pid_t child, std::chrono::milliseconds grace,
                   const std::function<void()>& beforeBlocking = {});

// The code the crash screen shows for a program killed by a signal.
int failureCodeForSignal(int signal);

// What the supervisor does once the program has ended with the given wait
// status: nothing when the program saved the list itself; the program's
// own word when it exited (a restart it asked for whatever else); and for a
// signal, a hang-up or a stop (also the kill that ends a stop taking too
// long) is saved without the terminal, every other signal is a crash.
enum class AfterProgram { Exit, CrashWithTerminal, SaveWithoutTerminal, Restart };
AfterProgram afterProgram(int waitStatus, bool listSaved, bool stopRequested);

}  // namespace tallimor
