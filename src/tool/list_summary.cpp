// Summing up a list that may be longer than the program's, with counts that
// may pass the program's 16-bit ones.
#include "tool/list_summary.h"

#include <cfloat>
#include <cmath>

#include "tool/value_text.h"

// Each partial sum is rounded to single precision, as the program's are.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated as float");

namespace tallimor {

ToolError sumOverflowError(const std::string& file) {
  return ToolError{file + ": the sum of the values leaves the single-precision range"};
}

std::vector<float> valuesOf(const ListRecord& list) {
  const auto first = list.DataList.begin() + 1;
  return std::vector<float>(first, first + list.dataCount);
}

namespace {

// The sum of the values in double, with the rounding error of every
// addition carried along and added back at the end.
double compensatedSum(std::span<const float> values) {
  double sum = 0;
  double lost = 0;
  for (float v : values) {
    const double next = sum + v;
    lost += std::fabs(sum) >= std::fabs(v) ? (sum - next) + v : (v - next) + sum;
    sum = next;
  }
  return sum + lost;
}

// The counts around the average, the figures and the band counts of the
// values into a summary that already holds the count, sum and average.
template <typename Average>
void countAround(std::span<const float> values, Average average, const Divides& divides,
                 ListSummary& summary) {
  for (float v : values) {
    if (v >= average) ++summary.aboveCount;
    if (v < average) ++summary.belowCount;
  }
  if (!values.empty()) summary.figures = listFigures(values);
  if (divides.count == 0) return;

  // Band k holds the values from threshold k up to below threshold k - 1;
  // the last band lies below the last threshold.
  const auto threshold = [&divides](int k) {
    return divides.thresholds[static_cast<std::size_t>(k)];
  };
  summary.bandCounts.assign(static_cast<std::size_t>(divides.count) + 1, 0);
  for (float v : values) {
    for (int k = 1; k <= divides.count; ++k) {
      if (v >= threshold(k) && (k == 1 || v < threshold(k - 1))) ++summary.bandCounts[k - 1];
    }
    if (v < threshold(divides.count)) ++summary.bandCounts.back();
  }
}

}  // namespace

ListSummary summariseValues(std::span<const float> values, const Divides& divides) {
  ListSummary summary;
  summary.count = static_cast<int>(values.size());
  for (float v : values) summary.sum = v + summary.sum;
  if (summary.sum != 0) summary.average = summary.sum / static_cast<float>(summary.count);
  countAround(values, summary.average, divides, summary);
  return summary;
}

ListSummary summariseTogether(std::span<const float> values, const Divides& divides) {
  ListSummary summary;
  summary.count = static_cast<int>(values.size());
  const double sum = compensatedSum(values);
  const double average = sum != 0 ? sum / static_cast<double>(summary.count) : 0;
  summary.sum = shownSingle(sum);
  summary.average = shownSingle(average);
  countAround(values, average, divides, summary);
  return summary;
}

}  // namespace tallimor
