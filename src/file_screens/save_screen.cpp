// The Save screen: the list and its result into a data file the user names.
//
// An existing file is replaced only when the user says "y", and it is
// replaced whole: the new file is written beside it and renamed over it, so
// whatever goes wrong, the user keeps either the old file or the new one.
#include <string>

#include "file_screens/file_choice.h"
#include "file_screens/file_screens.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "files/settings_file.h"
#include "stats/sum_up.h"
#include "workspace/main_loop.h"

namespace tallimor {
namespace {

// Whether the save may go ahead: the file is new or empty, or the user said
// "y" to replacing it. Opening it for writing creates a missing file empty
// and finds a read-only file, a directory or a missing path at once.
bool mayWrite(Console& console, const std::string& target) {
  RandomAccessFile file(target, kDataRecordLength, RecordAccess::Write);
  if (file.length() == 0) {
    file.close();
    return true;
  }
  console.printText(" File already exists. Overwrite? Y/N ");
  const std::string answer = console.inputLine("", true);
  file.close();
  if (answer != "y" && answer != "Y") return false;
  // The old file is not deleted here: it stays whole until its replacement
  // is complete on the disk.
  console.pause(1);
  return true;
}

// Runs the sum-up first when the settings ask for a fresh result in every
// saved file.
void autoSumUp(Console& console, Workspace& ws) {
  const std::string settings = settingsFilePath(console.shellSetup().driveDirectory);
  if (readAutoStatistics(settings) != 1.0F) return;
  console.printText(" Auto summing up befroe save ....");
  console.present();
  sumUp(console, ws, kSumUpAutomatic);
}

// The screen from the title on: true when it wrote the file. Failures go to
// the caller, with the file chosen in target once it is known.
bool saveChosenFile(Console& console, Workspace& ws, std::string& target) {
  const auto choice = chooseDataFile(
      console, " ------------------------------ Save File --------------------------------",
      "*.tmf");
  if (!choice) return false;

  target = choice->hostPathIn(console.shellSetup().driveDirectory);
  if (!mayWrite(console, target)) return false;
  autoSumUp(console, ws);
  replaceDataFile(target, ws);

  ws.fileName = choice->name;
  ws.filePath = choice->path;
  console.printText(" Save ready .");
  console.pause(2);
  return true;
}

}  // namespace

bool saveFile(Console& console, Workspace& ws) {
  armTrap(ws, Trap::FileTrap);
  bool written = false;
  runTellingFailures("save",
                     [&](std::string& target) { written = saveChosenFile(console, ws, target); });
  return written;
}

}  // namespace tallimor
