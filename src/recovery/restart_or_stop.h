// What follows the crash handling once the terminal is given back: a fresh
// instance in this process's place, or the stop when the start has failed
// at once too often, and the lines the run leaves on standard error about
// how it ended.
#pragma once

#include <string>

#include "console/failure.h"
#include "recovery/crash_handling.h"
#include "supervisor/restart.h"

namespace tallimor {

// The line said when this process could not be replaced by a fresh instance.
inline constexpr const char* kNotStartedAgainMessage =
    "Tallimor could not be started again; start it yourself: the crash handling saved the list.";

// Takes the record of the starts in a row that failed before this instance
// out of the environment (once, at the start), for the step after a crash.
void takeFailedStartsBefore();

// The last crash this instance's crash trap handled itself, which the
// restart its crash screen asks for is counted for.
void noteHandledCrash(const Failure& failure);
const Failure& handledCrash();

// The step after the crash handling.
enum class AfterCrashStep { Stop, SupervisorRestarts, RestartHere };

struct AfterCrash {
  AfterCrashStep step = AfterCrashStep::RestartHere;
  // What the fresh instance is told of the failed starts.
  FailedStarts record;
  // The line said before the stop; empty for a restart.
  std::string message;
};

// The step after a crash with the failure: the failed starts before this
// instance count on (duringStartUp: it never reached the main screen); too
// many stop, saying so; a supervised instance leaves the restart to its
// supervisor, which makes way for the fresh instance; any other restarts in
// its own process.
AfterCrash afterCrashStep(const FailedStarts& before, bool duringStartUp, const Failure& failure,
                          bool supervised);

// The same for this instance: its failed starts before, whether it started
// up, whether it is supervised.
AfterCrash afterCrashStep(const Failure& failure);

// The line said once the saving steps ran with no terminal to show them:
// why there was none (told to stop while the terminal stays, a hang-up that
// took it, or the supervising process lost) and what became of the list.
std::string savedWithoutTerminalMessage(const CrashState& state, bool terminalUsable,
                                        bool supervisorLost);

// The line said when a failure inside a trap's own handling leaves the list
// to the crash handling.
std::string trapFailedMessage(int code);

}  // namespace tallimor
