// Minimum, maximum, median and standard deviations of the values.
#include "tool/list_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tallimor {

// Answers NaN lists first, then takes the extremes, the median from a partly sorted copy, and both
// deviations from one sum of squares; the list must hold a value, since the extremes are
// dereferenced unchecked.
ListFigures listFigures(std::span<const float> values) {
  // NaN compares false with everything, which would break the ordering that minmax_element and
  // nth_element rely on.
  if (std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); })) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ListFigures none{nan, nan, nan, nan, std::nullopt};
    if (values.size() > 1) none.sampleStandardDeviation = nan;
    return none;
  }
  ListFigures figures;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  figures.minimum = *low;
  figures.maximum = *high;

  std::vector<float> ordered(values.begin(), values.end());
  const std::size_t middle = ordered.size() / 2;
  // Only the middle element needs its sorted place, with nothing larger before it; a full sort is
  // unnecessary.
  std::nth_element(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(middle),
                   ordered.end());
  figures.median = ordered[middle];
  if (ordered.size() % 2 == 0) {
    // The other middle value is the largest of those before the upper one.
    const float lower =
        *std::max_element(ordered.begin(), ordered.begin() + static_cast<std::ptrdiff_t>(middle));
    // For 4, 1, 3, 2 the upper middle is 3 and lower is 2, giving 2.5.
    figures.median = (static_cast<double>(lower) + figures.median) / 2;
  }

  const auto count = static_cast<double>(values.size());
  double sum = 0;
  for (float v : values) sum += v;
  const double mean = sum / count;
  double squares = 0;
  for (float v : values) squares += (v - mean) * (v - mean);
  figures.standardDeviation = std::sqrt(squares / count);
  // A single value would divide by zero here, so the optional stays empty.
  if (values.size() > 1) figures.sampleStandardDeviation = std::sqrt(squares / (count - 1));
  return figures;
}

}  // namespace tallimor
