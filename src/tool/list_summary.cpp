// Summing up a list that may be longer than the program's, with counts that
// may pass the program's 16-bit ones.
#include "tool/list_summary.h"

#include <cfloat>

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

ListSummary summariseValues(std::span<const float> values, const Divides& divides) {
  ListSummary summary;
  summary.count = static_cast<int>(values.size());
  for (float v : values) summary.sum = v + summary.sum;
  if (summary.sum != 0) summary.average = summary.sum / static_cast<float>(summary.count);
  for (float v : values) {
    if (v >= summary.average) ++summary.aboveCount;
    if (v < summary.average) ++summary.belowCount;
  }
  if (!values.empty()) summary.figures = listFigures(values);
  if (divides.count == 0) return summary;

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
  return summary;
}

}  // namespace tallimor
