// The sum-up in both modes, and the computation of the result.
#include "stats/sum_up.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "console/ascii.h"
#include "console/failure.h"
#include "stats/results_screen.h"
#include "stats/sum_up_menu.h"
#include "workspace/input_classifier.h"

// Each partial sum must be rounded to single precision, so 16777216 + 1 stays
// 16777216: the arithmetic below may not run in a wider type.
static_assert(FLT_EVAL_METHOD == 0,
              "float arithmetic must be evaluated as float (on 32-bit x86: -msse2 -mfpmath=sse)");

namespace tallimor {
namespace {

// Asks whether a held result is to be replaced until the answer is Y or N;
// true for Y.
bool makeNewStatistics(Console& console) {
  for (;;) {
    console.printText(" There is an result already, make new statistics ? Y/N");
    const std::string answer = upperCase(console.inputLine("", true));
    if (answer == "Y") return true;
    if (answer == "N") return false;
  }
}

}  // namespace

void computeSumUp(ListRecord& list, int divideCount, const DivideThresholds& thresholds) {
  const auto value = [&list](int i) { return list.DataList[static_cast<std::size_t>(i)]; };
  const auto threshold = [&thresholds](int k) { return thresholds[static_cast<std::size_t>(k)]; };
  const int count = list.dataCount;

  float sum = 0;
  for (int i = 1; i <= count; ++i) sum = value(i) + sum;
  // A sum beyond the single range has no number form: it is an overflow,
  // and the held result stays as it was.
  if (std::isinf(sum)) throw Failure(kOverflow);

  list.resultSum = 0;
  list.resultAverage = 0;
  list.bandCounts.fill(0);
  list.resultAboveCount = 0;
  list.resultBelowCount = 0;
  list.resultDivideCount = 0;
  list.resultSum = sum;
  // An empty list sums to 0, so the division never meets a count of 0.
  if (sum != 0) list.resultAverage = sum / static_cast<float>(count);
  const float average = list.resultAverage;

  for (int i = 1; i <= count; ++i) {
    if (value(i) >= average) ++list.resultAboveCount;
  }
  for (int i = 1; i <= count; ++i) {
    if (value(i) < average) ++list.resultBelowCount;
  }

  if (divideCount == 0) return;
  // Band k holds the values from threshold k up to below threshold k - 1;
  // band 1 has no upper bound and band n + 1 lies below the last threshold.
  for (int k = 1; k <= divideCount; ++k) {
    std::int16_t& band = list.bandCounts[static_cast<std::size_t>(k)];
    for (int i = 1; i <= count; ++i) {
      if (value(i) >= threshold(k) && (k == 1 || value(i) < threshold(k - 1))) ++band;
    }
  }
  std::int16_t& lowest = list.bandCounts[static_cast<std::size_t>(divideCount) + 1];
  for (int i = 1; i <= count; ++i) {
    if (value(i) < threshold(divideCount)) ++lowest;
  }
  list.resultDivideCount = static_cast<std::int16_t>(divideCount + 1);
}

void sumUp(Console& console, Workspace& ws, float mode) {
  if (mode == kSumUpAutomatic) {
    computeSumUp(ws, 0, ws.divideThresholds);
    ws.resultValid = 1;
    return;
  }

  int divideCount = 0;
  if (sumUpMenu(console, ws, divideCount) == SumUpChoice::Exit) return;
  console.printText("");
  if (ws.resultValid != 1 || makeNewStatistics(console)) {
    computeSumUp(ws, divideCount, ws.divideThresholds);
  }
  showResults(console, ws, divideCount);
}

}  // namespace tallimor
