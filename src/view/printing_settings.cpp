// The printing options. All five are stored together once the last one is
// answered, so they are either all empty (never set) or all set.
#include "view/printing_settings.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/ascii.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// Shows the question lines and reads answers, lower-cased, until one of the
// offered answers comes; the lines are shown again before every try.
std::string askOption(Console& console, std::initializer_list<std::string_view> question,
                      std::initializer_list<std::string_view> answers) {
  for (;;) {
    for (std::string_view line : question) console.printText(line);
    std::string answer = lowerCase(console.inputLine("", true));
    for (std::string_view offered : answers) {
      if (answer == offered) return answer;
    }
  }
}

}  // namespace

void printingSettings(Console& console, PrintSettings& settings) {
  console.clearScreen();
  console.printText("");
  console.printText(
      " ------------------------------ Printing Setting ----------------------------");
  console.printText("");

  const auto yesNo = {std::string_view("y"), std::string_view("n")};
  std::string headline = askOption(console, {" Headline printing :(y/n)"}, yesNo);
  std::string fileName = askOption(console, {" Flename printing :(y/n)"}, yesNo);
  std::string numbers = askOption(console, {" The number of the data printing :(y/n)"}, yesNo);
  std::string mode = askOption(
      console,
      {" Da ying fang shi :", " <1> 1 data/line ", " <3> 3 data/line", " <c> Compact printing"},
      {"1", "3", "c"});
  std::string result = askOption(console, {" Result of the statistics printing :(y/n)"}, yesNo);

  settings.headlinePrinting = std::move(headline);
  settings.fileNamePrinting = std::move(fileName);
  settings.numberPrinting = std::move(numbers);
  settings.printMode = std::move(mode);
  settings.resultPrinting = std::move(result);

  console.printText("");
  console.printText(" Setting ready .");
  console.pause(2);
}

}  // namespace tallimor
