// Data scanning. A page is row 1 empty, row 2 the title, rows 3 to 22 up to
// twenty value lines and row 23 the page prompt or the end line.
//
// A range is stepped from From to To by 1, keeping any fraction From had;
// each step shows the value at the position nearest to it (halves to the
// even one). Steps whose nearest position is below 1 lie before the list:
// they show no line and count for nothing, so the listing begins with
// position 1 and nothing outside the list is ever read.
#include "view/data_scanning.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "console/ascii.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

constexpr std::string_view kFirstTitle =
    " ------------------------------- Data Scaning -------------------------------";
constexpr std::string_view kLaterTitle =
    " ------------------------------- Data Scaning -----------------------------";
constexpr std::string_view kRangeTitle =
    " -------------------------------- Data Scaning -------------------------------";
constexpr int kLinesPerPage = 20;

void valueLine(Console& console, float position, float value) {
  console.printNumber(position);
  console.printText(" : ", Ending::None);
  console.printNumber(value, Ending::LineEnd);
}

// Shows the page prompt at row 23 and reads a key; true when the user
// stops with "s". Otherwise the next page begins under the title.
bool stopAtPageEnd(Console& console, std::string_view title) {
  console.locate(23);
  console.printText(" ----------- Press any keys to continue , and press 's' to stop ----------");
  if (lowerCase(console.readKey()) == "s") return true;
  console.clearScreen();
  console.printText("");
  console.printText(title);
  return false;
}

void scanAll(Console& console, const Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(kFirstTitle);
  for (int i = 1; i <= ws.dataCount; ++i) {
    valueLine(console, static_cast<float>(i), ws.DataList[static_cast<std::size_t>(i)]);
    if (i % kLinesPerPage == 0 && (i == ws.dataCount || stopAtPageEnd(console, kLaterTitle))) {
      return;
    }
  }
}

// The first step of a range from From whose nearest position lies in the
// list (a step above 0.5): From itself, or the step From's fraction above 0
// or 1. Jumping there gives the very steps that counting up from From would
// reach, however far below the list From lies.
double firstStepInList(float from) {
  if (from > 0.5F) return from;
  const double fraction = static_cast<double>(from) - std::floor(static_cast<double>(from));
  return fraction > 0.5 ? fraction : fraction + 1;
}

void scanRange(Console& console, const Workspace& ws) {
  const float from = console.inputNumber(" From :", true);
  const float to = console.inputNumber(" To :", true);
  console.clearScreen();
  console.printText("");
  console.printText(kRangeTitle);
  // A To beyond the end of the list shows nothing for any step.
  if (ws.dataCount < to) return;

  // Stepped in doubles, which hold From plus a whole number exactly across
  // the list, where singles would round or, far from 0, not move at all.
  int shown = 0;
  for (double p = firstStepInList(from); p <= to; p += 1) {
    ++shown;
    valueLine(console, static_cast<float>(p), ws.DataList[static_cast<std::size_t>(std::lrint(p))]);
    if (shown % kLinesPerPage == 0 && (p == ws.dataCount || stopAtPageEnd(console, kRangeTitle))) {
      return;
    }
  }
}

}  // namespace

void dataScanning(Console& console, const Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(kFirstTitle);
  console.printText("");
  console.printText(" Press 'a' to scan all, 's' to choose a part of the datas to scan.");
  if (lowerCase(console.readKey()) == "a") {
    scanAll(console, ws);
  } else {
    scanRange(console, ws);
  }
  console.locate(23);
  console.printText(" ---------------------------------- The  End -------------------------------");
  console.readKey();
}

}  // namespace tallimor
