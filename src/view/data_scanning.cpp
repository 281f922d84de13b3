// Data scanning. A page is row 1 empty, row 2 the title, rows 3 to 22 up to
// twenty value lines and row 23 the page prompt or the end line.
//
// A range is stepped from From to To by 1 in single precision, keeping any
// fraction From had as far as a single keeps it; each step shows the value
// at the position nearest to it (halves to the even one). Steps whose
// nearest position is 0 or below lie before the list: they show no line and
// count for nothing, so nothing outside the list is ever read; the first
// line is that of the first step nearest to position 1 or above (.7 from
// -2.3).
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

// The first step of a range from From that is not below 0. From and the
// steps are singles, and each step adds 1 in single precision; up to 0 that
// sum is exact (a negative single that counts by 1 at all holds the next
// step exactly), so the step that crosses 0 is From plus the whole number
// that brings it there, rounded once to a single as the step itself rounds
// it. Far below the list, where a single no longer counts by 1, this is the
// step that counting in whole numbers from From would reach.
float firstStepFromZero(float from) {
  if (from >= 0) return from;
  const double below = from;
  return static_cast<float>(below + std::ceil(-below));
}

void scanRange(Console& console, const Workspace& ws) {
  const float from = console.inputNumber(" From :", true);
  const float to = console.inputNumber(" To :", true);
  console.clearScreen();
  console.printText("");
  console.printText(kRangeTitle);
  // A To beyond the end of the list shows nothing for any step.
  if (ws.dataCount < to) return;

  // Stepped and compared in singles, as From and To are: a To with a
  // fraction gets the line of the step that rounds to it or below.
  int shown = 0;
  for (float p = firstStepFromZero(from); p <= to; p += 1.0F) {
    // Nearest to position 0: before the list, no line.
    if (p <= 0.5F) continue;
    ++shown;
    valueLine(console, p, ws.DataList[static_cast<std::size_t>(std::lrint(p))]);
    if (shown % kLinesPerPage == 0 &&
        (p == static_cast<float>(ws.dataCount) || stopAtPageEnd(console, kRangeTitle))) {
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
