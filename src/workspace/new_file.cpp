// newFile resets the list, its result and its name; it keeps the divide
// thresholds, the print settings, the printer columns and the typed line.
#include "workspace/new_file.h"

#include <algorithm>

namespace tallimor {

// Guards the list before it is discarded, then clears it. askAndSaveFirst turns the single key
// read by askToSave into a go-ahead, and the File menu calls newFile only on true. newFile itself
// asks nothing, so the question has to come first.
void newFile(Workspace& ws) {
  // Values sit in slots 1 to dataCount, so clearing starts past slot 0.
  std::fill(ws.DataList.begin() + 1, ws.DataList.end(), 0.0F);
  ws.result.resultValid = 0;
  ws.setFileHeader(kFileHeader);
  ws.result.resultSum = 0;
  ws.result.resultAverage = 0;
  ws.dataCount = 0;
  std::fill(ws.result.bandCounts.begin() + 1, ws.result.bandCounts.end(), std::int16_t{0});
  ws.result.resultDivideCount = 0;
  ws.result.resultAboveCount = 0;
  ws.result.resultBelowCount = 0;
  ws.status.text = "";
  ws.status.colour = StatusColour::Black;
  ws.fileName = "No name";
  ws.filePath = "";
}

SaveAnswer askToSave(Console& console) {
  console.printText(" If the file has not been saved, you may lost your data.");
  console.printText(" Save it now? Y/N/C(cancel) ");
  std::string key = console.readKey();
  if (key == "y" || key == "Y") return SaveAnswer::Yes;
  if (key == "n" || key == "N") return SaveAnswer::No;
  // Every other key counts as cancel, so a stray key press keeps the list.
  return SaveAnswer::Cancel;
}

bool askAndSaveFirst(Console& console, Workspace& ws,
                     const std::function<bool(Console&, Workspace&)>& save) {
  switch (askToSave(console)) {
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Yes:
      // An empty save function, or a save that wrote nothing, gives false and the caller goes no
      // further.
      return save && save(console, ws);
    case SaveAnswer::Cancel:
      break;
  }
  return false;
}

}  // namespace tallimor
