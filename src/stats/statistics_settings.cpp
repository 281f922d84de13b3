// The statistics settings screen. Every pass reads the settings file again,
// so it always shows what the Set or Setting screen has just written.
#include "stats/statistics_settings.h"

#include <cstddef>
#include <string>

#include "console/ascii.h"
#include "files/settings_file.h"
#include "stats/auto_statistics_setting.h"
#include "stats/divide_entries.h"
#include "stats/divide_set.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// Draws the screen from the settings file and copies the thresholds it shows
// into the Workspace.
void drawSettings(Console& console, Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(" ---------------------------- Tong Ji She Zhi ------------------------------");
  console.printText("");
  const DivideSettings settings =
      readDivideSettings(settingsFilePath(console.shellSetup().driveDirectory));
  for (int i = 1; i <= settings.divideCount; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    ws.divideThresholds[slot] = settings.divideThresholds[slot];
  }

  console.printText(" Setting:");
  console.printText(" 1. Data divide: ", Ending::None);
  if (settings.divideCount != 0) {
    console.printText("On");
    printDivideEntries(console, settings.divideCount, ws.divideThresholds);
  } else {
    console.printText("Off");
  }
  console.printText("");
  console.printText(" 2. Auto result saving: ", Ending::None);
  console.printText(settings.autoStatisticsOn() ? "On" : "Off");
  console.printText("");
}

// Asks until the answer is "1", "2" or "e".
std::string settingsChoice(Console& console) {
  for (;;) {
    std::string answer =
        lowerCase(console.inputLine(" Press '1' or '2' to set ,and press 'e' to end. ", false));
    if (answer == "1" || answer == "2" || answer == "e") return answer;
  }
}

}  // namespace

void statisticsSettings(Console& console, Workspace& ws) {
  for (;;) {
    drawSettings(console, ws);
    const std::string choice = settingsChoice(console);
    if (choice == "e") return;
    if (choice == "1") {
      // A threshold above the one before it drops the whole Set screen.
      if (!setDivides(console)) continue;
    } else {
      setAutoStatistics(console);
    }
    console.printText("");
    console.printText(" Setting is ready.");
    console.pause(2);
  }
}

}  // namespace tallimor
