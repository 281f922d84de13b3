// The results screen of the interactive sum-up.
#include "stats/results_screen.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tallimor {
namespace {

// One figure line: the caption, the number and a blank line below.
void printFigure(Console& console, std::string_view caption, float value) {
  console.printText(caption, Ending::None);
  console.printNumber(value, Ending::LineEnd);
  console.printText("");
}

// One band line: the text, the threshold(s), the word and the band count.
void printBandLines(Console& console, const std::array<float, kMaxThresholds + 1>& thresholds,
                    const SumUpResult& result, int divideCount) {
  const auto threshold = [&thresholds](int k) { return thresholds[static_cast<std::size_t>(k)]; };
  const auto count = [&result](int k) {
    return static_cast<float>(result.bandCounts[static_cast<std::size_t>(k)]);
  };

  // The thresholds cut the values into divideCount + 1 bands, numbered from the top: with 3
  // divides, band 1 lies above threshold 1, bands 2 and 3 between neighbouring thresholds, and
  // band 4 below threshold 3.
  console.printText(" More than ", Ending::None);
  console.printNumber(threshold(1));
  console.printText(" exist", Ending::None);
  console.printNumber(count(1), Ending::LineEnd);
  // Band k lies between thresholds k and k - 1, and the lower bound is printed first because
  // thresholds run from high to low. With a single divide the loop does not run, and threshold 1
  // serves both outer lines.
  for (int k = 2; k <= divideCount; ++k) {
    console.printText(" Between ", Ending::None);
    console.printNumber(threshold(k));
    console.printText(" and ", Ending::None);
    console.printNumber(threshold(k - 1));
    console.printText(" exist", Ending::None);
    console.printNumber(count(k), Ending::LineEnd);
  }
  console.printText(" Less than ", Ending::None);
  console.printNumber(threshold(divideCount));
  console.printText(" exsit", Ending::None);
  console.printNumber(count(divideCount + 1), Ending::LineEnd);
}

}  // namespace

// Computes nothing itself: the sum-up must already have filled the result, and the thresholds in
// the Workspace must still be the ones its band counts were made with.
void showResults(Console& console, Workspace& ws, int divideCount) {
  console.clearScreen();
  console.printText("");
  console.printText(
      " ------------------------------------- Results ---------------------------------");
  console.printText("");
  printFigure(console, " Data : ", ws.dataCount);
  printFigure(console, " Sum : ", ws.result.resultSum);
  printFigure(console, " Average : ", ws.result.resultAverage);
  printFigure(console, " More than the Average : ", ws.result.resultAboveCount);
  printFigure(console, " Less than the Average : ", ws.result.resultBelowCount);

  // With no divides the band lines must be skipped, since the last of them would read the unused
  // slot 0 as its threshold.
  if (divideCount != 0) {
    console.printText(" Data Divide>>>>>>>>>>>>>>>");
    console.readKey();
    console.printText("");
    printBandLines(console, ws.divideThresholds, ws.result, divideCount);
  }

  console.printText("");
  console.printText(" Sum up finished. The data above had already been saved.");
  // The mark is set without being checked first, so the figures are shown whatever it held before.
  ws.result.resultValid = 1;
  console.readKey();
}

}  // namespace tallimor
