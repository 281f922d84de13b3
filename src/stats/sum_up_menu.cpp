// The Sum Up menu. The settings file is read afresh every time the menu is
// drawn, so it always shows what the settings screen last wrote.
#include "stats/sum_up_menu.h"

#include "console/ascii.h"
#include "files/settings_file.h"
#include "stats/divide_entries.h"
#include "stats/statistics_settings.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// Draws the menu; returns the divide count read from the settings file.
int drawSumUpMenu(Console& console, Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(" --------------------------------- Sum Up ---------------------------------");
  console.printText("");
  console.printText(" Set:");
  console.printText("  Data Divide: ", Ending::None);
  const int divideCount =
      readDivides(settingsFilePath(console.shellSetup().driveDirectory), ws.divideThresholds);
  if (divideCount != 0) {
    console.printText("Open");
    printDivideEntries(console, divideCount, ws.divideThresholds);
  } else {
    console.printText("Close");
  }
  console.printText("");
  console.printText("  File :" + ws.fileName);
  console.printText("  <set> set, <ready> start , <exit> exit .");
  return divideCount;
}

}  // namespace

SumUpChoice sumUpMenu(Console& console, Workspace& ws, int& divideCount) {
  for (;;) {
    divideCount = drawSumUpMenu(console, ws);
    const std::string answer = lowerCase(console.inputLine("", true));
    if (answer == "ready") return SumUpChoice::Ready;
    if (answer == "exit") return SumUpChoice::Exit;
    if (answer == "set") statisticsSettings(console, ws);
    // Every other answer redraws the menu.
  }
}

}  // namespace tallimor
