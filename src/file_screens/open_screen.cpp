// The Open screen: the list replaced by a data file the user names, or a new
// empty list under a name that is not there yet.
//
// The file's contents are not examined beyond what the reader checks: any
// file of non-zero length is read as a data file; one whose counts the list
// cannot hold is refused before anything of it is stored.
#include <string>

#include "file_screens/file_choice.h"
#include "file_screens/file_screens.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "workspace/main_loop.h"
#include "workspace/new_file.h"

namespace tallimor {

namespace {

// The screen from the title on; failures go to the caller, with the file
// chosen in opened once it is known.
void openChosenFile(Console& console, Workspace& ws, std::string& opened) {
  const auto choice = chooseDataFile(
      console, " ------------------------------ Open File --------------------------------",
      "*.TMF");
  if (!choice) return;

  // From here on the old list is gone, whatever the user answers.
  newFile(ws);
  // Opening creates a missing file empty; a file of length 0 holds no list.
  // The path is resolved once: what is deleted again is the very file opened.
  opened = choice->hostPathIn(console.shellSetup().driveDirectory);
  RandomAccessFile file(opened, kDataRecordLength, RecordAccess::Read);
  if (file.length() == 0) {
    console.printText(" File not found or file is zero size. New it ? Y/N ");
    const std::string reply = console.inputLine("", true);
    if (reply == "n" || reply == "N") {
      file.close();
      console.deleteFile(opened);
      return;
    }
  }
  readDataFile(file, ws);
  file.close();

  ws.fileName = choice->name;
  ws.filePath = choice->path;
  console.printText(" Loading ready .");
  console.pause(2);
}

}  // namespace

void openFile(Console& console, Workspace& ws) {
  armTrap(ws, Trap::FileTrap);
  if (!askAndSaveFirst(console, ws, saveFile)) return;
  runTellingFailures("open", [&](std::string& opened) { openChosenFile(console, ws, opened); });
}

}  // namespace tallimor
