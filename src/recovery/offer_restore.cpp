// The reload offer after a crash, with its two traps.
#include "recovery/offer_restore.h"

#include "console/diagnostic_log.h"
#include "console/dos_path.h"
#include "console/failure.h"
#include "console/terminal_lines.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "recovery/crash_files.h"

namespace tallimor {
namespace {

const std::string& startDirectory(const Console& console) {
  return console.shellSetup().driveDirectory;
}

// The LogMissingTrap: the offer ends and the program goes on with the empty
// list; the flag stays set, so the next start tries again.
void logMissing(Console& console) {
  console.printText("");
  console.printText(" Sorry, the log file 'irgent.log' could not be found.");
  console.printText(" The program could not load the saved file.");
  // The main screen that follows clears these lines: they stay a moment.
  console.pause(1);
}

// The RestoreTrap: the program ends. The terminal's own screen comes back
// as it ends, so the lines are said once more after it, as the screen
// showed them.
[[noreturn]] void restoreFailed(Console& console, const LogEntry& entry) {
  const std::string savedAs = " Your file was saved as " + entry.logFilePath + entry.logFileName +
                              " Please try it in manual.";
  console.printText("");
  console.printText(" Sorry, the program could not load the the saved file.");
  console.printText(savedAs);
  throw ProgramEnd{
      1, "\n Sorry, the program could not load the the saved file.\n" + utf8AsShown(savedAs)};
}

// Where the entry's file was looked for, for the diagnostic log; the name
// as logged when it is none the host can take.
std::string loggedFilePath(const Console& console, const LogEntry& entry) {
  std::string logged = entry.logFilePath + entry.logFileName;
  try {
    return hostPathOnDrive(logged, startDirectory(console));
  } catch (const Failure&) {
    return logged;
  }
}

}  // namespace

void loadEmergencyFile(Console& console, Workspace& ws, const std::string& name,
                       const std::string& prefix) {
  armTrap(ws, Trap::RestoreTrap);
  // The log is read back from the disk: whatever its prefix says, the file
  // is looked for in the start directory or below it.
  RandomAccessFile file(hostPathOnDrive(prefix + name, startDirectory(console)), kDataRecordLength,
                        RecordAccess::Read);
  if (file.readText(1).empty()) {
    file.close();
    console.printText(" The irgent file: " + prefix + name + " was not found.");
    console.pause(2);
    return;
  }
  readDataFile(file, ws);
  file.close();
  ws.fileName = name;
  ws.filePath = prefix;
  console.printText(" Loading ready .");
  console.pause(2);
}

void offerRestore(Console& console, Workspace& ws) {
  const std::string flagPath = crashFlagPath(startDirectory(console));
  if (readCrashFlag(flagPath) != 1.0F) return;

  armTrap(ws, Trap::LogMissingTrap);
  LogEntry entry;
  try {
    entry = readLastLogEntry(emergencyLogPath(startDirectory(console)));
  } catch (const Failure& failure) {
    logDiagnostic("reload offer: reading the emergency log", failure,
                  emergencyLogPath(startDirectory(console)));
    logMissing(console);
    return;
  }

  console.printText("");
  console.printText("  Note from Irgent Saving:");
  console.printText("  Your last work was in:  " + entry.logDate + " , " + entry.logTime);
  console.printText("  IT was saved as : " + entry.logFileName);
  console.printText(" Load it again? Y/N ");
  const std::string key = console.readKey();
  if (key == "n" || key == "N") return;

  try {
    loadEmergencyFile(console, ws, entry.logFileName, entry.logFilePath);
    console.printText(
        " If the file was loaded successfully, please save it as quickly as possible.");
    console.pause(1);
    writeCrashFlag(flagPath, 0.0F);
  } catch (const Failure& failure) {
    logDiagnostic("reload of the emergency file", failure, loggedFilePath(console, entry));
    restoreFailed(console, entry);
  }
}

}  // namespace tallimor
