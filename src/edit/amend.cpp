// Amend: every position of the range takes one typed number, stored at once.
// The range may reach past the end of the list (up to slot 10000); values
// typed there land in their slots without becoming part of the list.
#include "edit/amend.h"

#include <string>

#include "console/ascii.h"
#include "edit/edit_screen.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

constexpr const char* kAmendTitle =
    " ------------------------------- Amend Data -------------------------------";
constexpr const char* kChangeTitle =
    " ------------------------------- Change Data -------------------------------";

// Asks for position i until a number is typed, and stores it there.
void enterValue(Console& console, Workspace& ws, int i, int last) {
  for (;;) {
    console.printText(" Data:", Ending::None);
    console.printNumber(static_cast<float>(i));
    console.printText(" / ", Ending::None);
    console.printNumber(static_cast<float>(last));
    console.printText(" ");
    std::string line = lowerCase(console.inputLine("", true));
    switch (classifyInput(ws, line)) {
      case InputKind::Number:
        ws.DataList[static_cast<std::size_t>(i)] = inputValue(line);
        return;
      case InputKind::Empty:
        console.printText(" Please input num:");
        break;
      case InputKind::CommandWord:
      case InputKind::Bad:
        console.printText(" Data error!");
        break;
    }
  }
}

}  // namespace

void amendData(Console& console, Workspace& ws) {
  if (!openEditScreen(console, ws, kAmendTitle, " No data to Amend.")) return;
  RangeChoice range = selectRange(console, ws, " <a>= all <c>=choose <e>=exit ", kListCapacity,
                                  [&] { editScreenHeader(console, ws, kChangeTitle); });
  if (range.kind == RangeChoice::Kind::Leave) return;

  for (int i = range.from; i <= range.to; ++i) enterValue(console, ws, i, range.to);
  console.printText("");
  console.printText(" Change ready.");
  console.pause(2);
}

}  // namespace tallimor
