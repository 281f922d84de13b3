// The edit screen header and the range selection of Amend, Arrange and Delete.
#include "edit/edit_screen.h"

#include <cmath>
#include <string>

#include "console/ascii.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// A position entry is taken only as a whole number; a fractional entry is
// refused like an out-of-range one.
bool isWhole(float value) { return std::floor(value) == value; }

}  // namespace

void editScreenHeader(Console& console, const Workspace& ws, std::string_view title) {
  console.clearScreen();
  console.printText("");
  console.printText(title);
  console.printText("");
  console.printText(" File :" + ws.fileName);
  console.printText(" Data :", Ending::None);
  console.printNumber(ws.dataCount, Ending::LineEnd);
}

bool openEditScreen(Console& console, const Workspace& ws, std::string_view title,
                    std::string_view emptyListLine) {
  editScreenHeader(console, ws, title);
  console.printText("");
  if (ws.dataCount != 0) return true;
  console.printText(emptyListLine);
  // The caller returns at once after this and the Edit menu clears the screen, so the key wait is
  // what lets the line be read.
  console.readKey();
  return false;
}

// The two conditions first >= 1 and second <= upperBound can both hold only for a bound of 1 or
// more; with a smaller one the loop would never end.
std::pair<int, int> askPositions(Console& console, std::string_view firstPrompt,
                                 std::string_view secondPrompt, int upperBound) {
  for (;;) {
    float first = console.inputNumber(firstPrompt, false);
    float second = console.inputNumber(secondPrompt, false);
    // With a bound of 10, 3 and 7 are returned, while 7 and 3, or 2.5 and 4, bring both prompts
    // back. The limits are tested while the entries are still floats, so the casts below see only
    // small whole values.
    if (isWhole(first) && isWhole(second) && first <= second && first >= 1 &&
        second <= static_cast<float>(upperBound)) {
      return {static_cast<int>(first), static_cast<int>(second)};
    }
  }
}

RangeChoice selectRange(Console& console, const Workspace& ws, std::string_view choicePrompt,
                        int upperBound, const std::function<void()>& beforeRange) {
  std::string answer = lowerCase(console.inputLine(choicePrompt, false));
  // The default RangeChoice has kind Leave and positions 0 and 0, which are not list positions.
  if (answer != "a" && answer != "c") return {};
  // An empty std::function tests false here; calling it would throw.
  if (beforeRange) beforeRange();
  // The list's values start at slot 1, and upperBound plays no part in this choice.
  if (answer == "a") return {RangeChoice::Kind::All, 1, ws.dataCount};
  auto [from, to] = askPositions(console, " From :", " To :", upperBound);
  return {RangeChoice::Kind::Chosen, from, to};
}

}  // namespace tallimor
