// The step after the crash handling and the lines said about the end of a
// run.
#include "recovery/restart_or_stop.h"

#include <gtest/gtest.h>

#include <string>

namespace tallimor {
namespace {

// The rows check how the stored record and the new crash together decide the next step. With {2,
// 57} before, another start-up failure with 57 gives {3, 57} and Stop, while code 61 begins a
// fresh count at {1, 61}. A crash after the start clears the record to {0, 0}, so it restarts
// whatever had been counted.
TEST(AfterCrashStep, CountsTheFailedStartsAndStopsOnlyAtTheLimit) {
  const struct {
    const char* what;
    FailedStarts before;
    bool duringStartUp;
    int code;
    // Decides only who restarts the program; the two rows that reach {3, 57} stop either way.
    bool supervised;
    AfterCrashStep step;
    FailedStarts record;
  } cases[] = {
      {"a first failed start", {0, 0}, true, 57, false, AfterCrashStep::RestartHere, {1, 57}},
      {"a supervised one", {0, 0}, true, 57, true, AfterCrashStep::SupervisorRestarts, {1, 57}},
      {"the second of one code", {1, 57}, true, 57, false, AfterCrashStep::RestartHere, {2, 57}},
      {"the third", {2, 57}, true, 57, false, AfterCrashStep::Stop, {3, 57}},
      {"the third, supervised", {2, 57}, true, 57, true, AfterCrashStep::Stop, {3, 57}},
      {"another code", {2, 57}, true, 61, true, AfterCrashStep::SupervisorRestarts, {1, 61}},
      {"a crash after the start", {2, 57}, false, 57, false, AfterCrashStep::RestartHere, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Failure failure(c.code);
    const AfterCrash next = afterCrashStep(c.before, c.duringStartUp, failure, c.supervised);
    EXPECT_EQ(next.step, c.step);
    EXPECT_EQ(next.record, c.record);
    if (c.step == AfterCrashStep::Stop) {
      // The expected text is built from the updated record, so it must speak of the third failure
      // and not of the two counted before.
      EXPECT_EQ(next.message, failedStartsMessage(c.record, failure));
      // Two empty strings would pass the comparison above, so the text must also be shown to say
      // something.
      EXPECT_NE(next.message, "");
    } else {
      EXPECT_EQ(next.message, "");
    }
  }
}

// The two flags choose the opening words and the state chooses the rest. A lost supervisor is
// named even when the terminal is usable; without that loss, a usable terminal means the program
// was told to stop.
TEST(SavedWithoutTerminalMessage, SaysWhyThereWasNoTerminalAndWhatBecameOfTheList) {
  CrashState empty;
  empty.nothingToSave = true;
  // Left at its defaults: neither empty nor saved, which has to read as a list that could not be
  // saved.
  CrashState unsaved;
  CrashState offered;
  offered.emergencySaved = true;
  offered.emergencyLogged = true;
  offered.emergencyName = "TMir 1.TMF";
  // This copy and the unlogged one each differ from the offered state in a single flag, and either
  // flag alone must turn the promise of an offer into the advice to open the file by hand.
  CrashState unflagged = offered;
  unflagged.crashFlagMissing = true;
  CrashState unlogged = offered;
  unlogged.emergencyLogged = false;
  const struct {
    CrashState state;
    bool terminalUsable;
    bool supervisorLost;
    std::string said;
  } cases[] = {
      {empty, true, false, "Tallimor was told to stop; the list was empty, so nothing was saved."},
      {unsaved, false, false, "Tallimor ended without its terminal; the list could not be saved."},
      {offered, true, true,
       "Tallimor lost its supervising process; the list was saved as \"TMir 1.TMF\" and is "
       "offered at the next start."},
      {unflagged, false, false,
       "Tallimor ended without its terminal; the list was saved as \"TMir 1.TMF\"; open it "
       "yourself, the next start will not offer it."},
      {unlogged, true, false,
       "Tallimor was told to stop; the list was saved as \"TMir 1.TMF\"; open it yourself, the "
       "next start will not offer it."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(savedWithoutTerminalMessage(c.state, c.terminalUsable, c.supervisorLost), c.said);
  }
}

TEST(TrapFailedMessage, NamesTheCodeMetInsideTheTrap) {
  // The text carries the code met while handling, and mentions the earlier failure without its
  // code.
  EXPECT_EQ(trapFailedMessage(61),
            "Tallimor met failure code 61 while handling an earlier failure; the crash handling "
            "saves the list.");
}

}  // namespace
}  // namespace tallimor
