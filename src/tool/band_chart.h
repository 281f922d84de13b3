// The picture of the band counts: one line a band with its bounds, a bar,
// the count and its share of the list, fitted to a width.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tool/divide_option.h"

namespace tallimor {

// The narrowest a bar may be, however narrow the terminal.
inline constexpr int kNarrowestBar = 10;

// The bounds of band k (1 to n + 1) of n thresholds (high to low) under the
// program's rule: a value on a threshold counts in the band that starts at
// it (80 is in ">= 80, < 90").
std::string bandLabel(std::span<const float> thresholds, std::size_t k);

// The heading of band k (1 to n + 1) of the divides in a table: its bounds,
// behind its name when the bands have names ("A >= 90").
std::string bandHeading(const Divides& divides, std::size_t k);

// The lines for n thresholds (high to low) and their n + 1 band counts out
// of valueCount values, each band's name (when grades holds them, one a
// band) in a column of its own before its bounds. The largest count fills the room the width leaves
// for the bars and every other bar is in proportion; a band that holds any
// value shows at least one mark. Lines stay shorter than width unless even
// the narrowest bar does not fit. With no values the shares show as "-".
std::string bandChart(std::span<const float> thresholds, std::span<const std::int16_t> counts,
                      int valueCount, int width, std::span<const std::string> grades = {});

}  // namespace tallimor
