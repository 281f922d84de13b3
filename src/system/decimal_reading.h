// Reading a number written in decimal with a point, whatever the locale.
#pragma once

#include <charconv>

namespace tallimor {

// As std::from_chars for a double in its general format: the longest start
// of the text that is a number (an optional minus, digits with a point and
// an exponent, or inf or nan; no blanks, no plus sign), where it stopped,
// and result_out_of_range, the value untouched, for a number no double
// holds.
std::from_chars_result readDecimal(const char* first, const char* last, double& value);

}  // namespace tallimor
