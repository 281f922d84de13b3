// The crash handling, its emergency save and its log entry.
//
// Files are closed by their owners as a failure unwinds, so when the
// CrashTrap runs no file of the program is open any more: its first step,
// closing every file, has nothing left to do.
#include "recovery/crash_handling.h"

#include "console/diagnostic_log.h"
#include "console/dos_path.h"
#include "console/failure.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "files/settings_file.h"
#include "journal/list_journal.h"
#include "recovery/crash_files.h"
#include "stats/sum_up.h"
#include "supervisor/restart.h"

namespace tallimor {
namespace {

constexpr int kRed = 4;

const std::string& startDirectory(const Console& console) {
  return console.shellSetup().driveDirectory;
}

// The auto statistics setting for the emergency save. A settings file that
// cannot be read must not cost the user the list: it reads as off.
bool autoStatisticsForSave(const Console& console) {
  try {
    return readAutoStatistics(settingsFilePath(startDirectory(console))) == 1.0F;
  } catch (const Failure&) {
    return false;
  }
}

// Sums the list up before the emergency save. A sum beyond the single range
// leaves the held result as it was: the list matters more than its sum.
void sumUpForEmergencySave(Console& console, Workspace& ws) {
  try {
    sumUp(console, ws, kSumUpAutomatic);
  } catch (const Failure& failure) {
    if (failure.code != kOverflow) throw;
  }
}

void crashScreen(Console& console, int code) {
  console.clearScreen();
  console.locate(5, 20);
  console.setColor(kRed);
  console.printText("  This program is error now.");
  console.printText("");
  console.printText("  Error number :", Ending::None);
  console.printNumber(static_cast<float>(code), Ending::LineEnd);
  for (const char* line : {"", "  It will be close.", "", "  Your data may be lost.", "",
                           "  Try to save the data..."}) {
    console.printText(line);
  }
}

void printSavedAs(Console& console, const CrashState& state) {
  console.printText(" Your file was saved as " + state.emergencyPath + state.emergencyName +
                    " Please try it in manual.");
}

}  // namespace

void emergencySave(Console& console, Workspace& ws, CrashState& state) {
  armTrap(ws, Trap::SaveFailureTrap);
  // The file the save goes to, for the diagnostic log; empty until known.
  std::string target;
  try {
    console.printText("");
    console.printText("  Loading data...");
    console.printText("");
    state.emergencyPath = "";
    findFreeEmergencyFileName(startDirectory(console), state.emergencyName);
    // The new file is made before the sum-up, so a directory that takes no
    // file fails the save at once.
    target = hostPath(state.emergencyName, startDirectory(console));
    DataFileReplacement file(target);
    if (autoStatisticsForSave(console)) {
      console.printText(" Auto summing up befroe save ....");
      console.present();
      sumUpForEmergencySave(console, ws);
    }
    file.write(ws);
    console.printText(" Save successfully .");
    state.emergencySaved = true;
  } catch (const Failure& failure) {
    state.saveFailure = failure;
    logDiagnostic("emergency save", failure, target);
    console.printText("  Saving was failed.");
    console.printText("");
    console.printText("  Very   Sorry !!!   ");
  }
}

void appendEmergencyLog(Console& console, Workspace& ws, CrashState& state) {
  armTrap(ws, Trap::LogFailureTrap);
  try {
    LogEntry entry{console.dateText(), console.timeText(), state.emergencyName,
                   state.emergencyPath};
    appendLogEntry(emergencyLogPath(startDirectory(console)), entry);
    state.emergencyLogged = true;
    if (state.crashFlagMissing && state.emergencySaved) printSavedAs(console, state);
    console.printText("");
    console.printText("  The program will restart. Press any key to continue...");
  } catch (const Failure& failure) {
    logDiagnostic("emergency log entry for \"" + state.emergencyName + "\"", failure,
                  emergencyLogPath(startDirectory(console)));
    if (state.emergencySaved) {
      console.printText("");
      console.printText(
          " Sorry, although your file had been saved, the log of the program cannot be loaded.");
      console.printText("");
      printSavedAs(console, state);
    }
  }
}

CrashState saveAfterCrash(Console& console, Workspace& ws, int code,
                          const std::function<void()>& onSaved, EmptyList empty,
                          ListJournal* journal) {
  CrashState state;
  if (empty == EmptyList::Skip && ws.dataCount == 0) {
    crashScreen(console, code);
    console.printText("");
    console.printText("  The program will restart. Press any key to continue...");
    state.nothingToSave = true;
    // The journal holds the same empty list: nothing of it is needed.
    if (journal != nullptr) journal->remove();
    return state;
  }
  try {
    writeCrashFlag(crashFlagPath(startDirectory(console)), 1.0F);
  } catch (const Failure& failure) {
    // The save and the log still run; only the offer at the next start is
    // lost, so the user is told the file's name instead.
    state.crashFlagMissing = true;
    logDiagnostic("crash flag", failure, crashFlagPath(startDirectory(console)));
  }
  crashScreen(console, code);
  emergencySave(console, ws, state);
  if (state.emergencySaved) {
    // A terminal that goes away now must not cost the log entry.
    try {
      console.pause(2);
    } catch (const InputExhausted&) {
      state.terminalGone = true;
    }
  }
  appendEmergencyLog(console, ws, state);
  if (state.emergencySaved && onSaved) onSaved();
  // Once the list is safe in its emergency file the journal's copy would
  // only come back as a second one; while it is not, the journal is its last
  // copy and stays for the next start.
  if (journal != nullptr && state.emergencySaved) {
    journal->remove();
  } else if (journal != nullptr) {
    journal->leave();
  }
  return state;
}

void restartProgram(Console& console) {
  console.readKey();
  console.pause(1);
  // The fresh instance replaces this one rather than running on top of it:
  // a crash that comes back at every start must not pile up instances.
  throw ProgramEnd{0, "", restartExecutable(console.shellSetup())};
}

void handleCrash(Console& console, Workspace& ws, int code, const std::function<void()>& onSaved,
                 EmptyList empty, ListJournal* journal) {
  const CrashState state = saveAfterCrash(console, ws, code, onSaved, empty, journal);
  if (state.terminalGone) throw InputExhausted{};
  restartProgram(console);
}

}  // namespace tallimor
