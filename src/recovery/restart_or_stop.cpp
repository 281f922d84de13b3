// The restart or the stop after a crash, and the lines said about the end.
#include "recovery/restart_or_stop.h"

#include "supervisor/supervisor.h"

namespace tallimor {
namespace {

// The starts in a row that failed before this instance, and the last crash
// this instance handled itself.
FailedStarts failedStartsBefore;
Failure crashFailure(0);

}  // namespace

void takeFailedStartsBefore() { failedStartsBefore = takeFailedStarts(); }

void noteHandledCrash(const Failure& failure) { crashFailure = failure; }

const Failure& handledCrash() { return crashFailure; }

AfterCrash afterCrashStep(const FailedStarts& before, bool duringStartUp, const Failure& failure,
                          bool supervised) {
  AfterCrash next;
  next.record = afterCrash(before, duringStartUp, failure.code);
  if (tooManyFailedStarts(next.record)) {
    next.step = AfterCrashStep::Stop;
    next.message = failedStartsMessage(next.record, failure);
  } else {
    next.step = supervised ? AfterCrashStep::SupervisorRestarts : AfterCrashStep::RestartHere;
  }
  return next;
}

AfterCrash afterCrashStep(const Failure& failure) {
  return afterCrashStep(failedStartsBefore, !startedUp(), failure, isSupervised());
}

std::string savedWithoutTerminalMessage(const CrashState& state, bool terminalUsable,
                                        bool supervisorLost) {
  // A stop request (kill, a shutdown) leaves the terminal where it was; a
  // hang-up takes it away.
  std::string ended =
      terminalUsable ? "Tallimor was told to stop; " : "Tallimor ended without its terminal; ";
  if (supervisorLost) ended = "Tallimor lost its supervising process; ";
  if (state.nothingToSave) return ended + "the list was empty, so nothing was saved.";
  if (!state.emergencySaved) return ended + "the list could not be saved.";
  if (state.crashFlagMissing || !state.emergencyLogged) {
    return ended + "the list was saved as \"" + state.emergencyName +
           "\"; open it yourself, the next start will not offer it.";
  }
  return ended + "the list was saved as \"" + state.emergencyName +
         "\" and is offered at the next start.";
}

std::string trapFailedMessage(int code) {
  return "Tallimor met failure code " + std::to_string(code) +
         " while handling an earlier failure; the crash handling saves the list.";
}

}  // namespace tallimor
