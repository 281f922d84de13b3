// The computation of the sum-up's result, apart from every screen, so the
// command-line tool can compute what the program would without its menus.
#include "figures/sum_up_computation.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "console/failure.h"

// Each partial sum must be rounded to single precision, so 16777216 + 1 stays
// 16777216: the arithmetic below may not run in a wider type.
static_assert(FLT_EVAL_METHOD == 0,
              "float arithmetic must be evaluated as float (on 32-bit x86: -msse2 -mfpmath=sse)");

namespace tallimor {

ResultFigures sumUpFigures(const ListRecord& list) {
  const auto value = [&list](int i) { return list.DataList[static_cast<std::size_t>(i)]; };
  const int count = list.dataCount;

  ResultFigures figures;
  float sum = 0;
  for (int i = 1; i <= count; ++i) sum = value(i) + sum;
  // A sum beyond the single range has no number form: it is an overflow.
  if (std::isinf(sum)) {
    throw Failure::found(kOverflow, "", "the sum of the list is beyond the largest single");
  }
  figures.sum = sum;
  // An empty list sums to 0, so the division never meets a count of 0.
  if (sum != 0) figures.average = sum / static_cast<float>(count);
  for (int i = 1; i <= count; ++i) {
    if (value(i) >= figures.average) ++figures.aboveCount;
  }
  for (int i = 1; i <= count; ++i) {
    if (value(i) < figures.average) ++figures.belowCount;
  }
  return figures;
}

void computeSumUp(ListRecord& list, int divideCount, const DivideThresholds& thresholds) {
  const auto value = [&list](int i) { return list.DataList[static_cast<std::size_t>(i)]; };
  const auto threshold = [&thresholds](int k) { return thresholds[static_cast<std::size_t>(k)]; };
  const int count = list.dataCount;

  // Computed first, so an overflow leaves the held result as it was.
  const ResultFigures figures = sumUpFigures(list);
  list.result.bandCounts.fill(0);
  list.result.resultDivideCount = 0;
  list.result.resultSum = figures.sum;
  list.result.resultAverage = figures.average;
  list.result.resultAboveCount = figures.aboveCount;
  list.result.resultBelowCount = figures.belowCount;

  if (divideCount == 0) return;
  // Band k holds the values from threshold k up to below threshold k - 1;
  // band 1 has no upper bound and band n + 1 lies below the last threshold.
  for (int k = 1; k <= divideCount; ++k) {
    std::int16_t& band = list.result.bandCounts[static_cast<std::size_t>(k)];
    for (int i = 1; i <= count; ++i) {
      if (value(i) >= threshold(k) && (k == 1 || value(i) < threshold(k - 1))) ++band;
    }
  }
  std::int16_t& lowest = list.result.bandCounts[static_cast<std::size_t>(divideCount) + 1];
  for (int i = 1; i <= count; ++i) {
    if (value(i) < threshold(divideCount)) ++lowest;
  }
  list.result.resultDivideCount = static_cast<std::int16_t>(divideCount + 1);
}

}  // namespace tallimor
