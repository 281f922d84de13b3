// The Setting screen of the statistics settings.
#include "stats/auto_statistics_setting.h"

#include <string>

#include "console/ascii.h"
#include "files/settings_file.h"
#include "workspace/input_classifier.h"

namespace tallimor {

// Asks for on or off until one of them is typed, in upper or lower case, then writes the choice to
// the settings file; no answer leaves the screen without a write.
void setAutoStatistics(Console& console) {
  console.clearScreen();
  console.printText("");
  console.printText(" -------------------------------- Setting ------------------------------");
  console.printText("");
  console.printText(" Set: ");
  console.printText(" Auto statistics making when the file be saved: (On/Off)");
  std::string answer;
  do {
    answer = lowerCase(console.inputLine("", true));
  } while (answer != "on" && answer != "off");
  // Only "on" and "off" get past the loop, so false here means "off".
  writeAutoStatistics(settingsFilePath(console.shellSetup().driveDirectory), answer == "on");
}

}  // namespace tallimor
