// What the program's sum-up does not show: the smallest and largest value,
// the median and the standard deviations of the list.
#pragma once

#include <optional>
#include <span>

namespace tallimor {

struct ListFigures {
  float minimum = 0;
  float maximum = 0;
  // The middle value; for an even count the mean of the two middle values,
  // computed in double.
  double median = 0;
  // The population standard deviation (divided by the count, not by the
  // count - 1), computed in double around the mean in double.
  double standardDeviation = 0;
  // The sample standard deviation (divided by the count - 1), as a
  // spreadsheet's STDEV gives it; none for a single value.
  std::optional<double> sampleStandardDeviation;
};

// The figures of a list of at least one value; a NaN in the list makes all
// of them NaN.
ListFigures listFigures(std::span<const float> values);

}  // namespace tallimor
