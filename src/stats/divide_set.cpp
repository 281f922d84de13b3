// The Set screen of the statistics settings. The thresholds are kept in a
// working list until the last one has passed the order check; only then does
// the settings file see any of them.
#include "stats/divide_set.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "console/ascii.h"
#include "files/settings_file.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// Asks until the answer is "on" or "off"; true for "on".
bool dividesOn(Console& console) {
  for (;;) {
    const std::string answer = lowerCase(console.inputLine(" Data divide : (On / Off) ", false));
    if (answer == "on") return true;
    if (answer == "off") return false;
  }
}

// Asks until the count is a whole number from 1 to 20.
int divideCountAnswer(Console& console) {
  for (;;) {
    const float count = console.inputNumber(" The number of data divide(s) :(1 - 20) ", false);
    if (count >= 1 && count <= kMaxThresholds && std::floor(count) == count) {
      return static_cast<int>(count);
    }
  }
}

}  // namespace

bool setDivides(Console& console) {
  console.clearScreen();
  console.printText("");
  console.printText(" -------------------------------- Set ----------------------------------");
  console.printText("");

  DivideThresholds thresholds{};
  int count = 0;
  if (dividesOn(console)) {
    count = divideCountAnswer(console);
    console.printText(" Set the data divide one by one :(High --> Low)");
    for (int i = 1; i <= count; ++i) {
      console.printText(" Data divide ", Ending::None);
      console.printNumber(static_cast<float>(i));
      console.printText(":");
      const float value = console.inputNumber("", true);
      if (i >= 2 && value > thresholds[static_cast<std::size_t>(i - 1)]) {
        console.printText(" This divide is more than the last !!!");
        console.pause(1);
        return false;
      }
      thresholds[static_cast<std::size_t>(i)] = value;
    }
    console.printText("");
  }
  // Off writes record 1 alone: the old thresholds stay in the file, unseen.
  writeDivides(settingsFilePath(console.shellSetup().driveDirectory), count, thresholds);
  return true;
}

}  // namespace tallimor
