// The console's number form and number syntax: how a single is written on
// the screen and the printer, and how a typed or stored text is read back as
// a number. Both are pure functions of their argument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallimor {

// Returns the number form of the value without the trailing blank: a sign
// character (a blank for zero and positive values, "-" for negative ones),
// then at most seven significant digits, in fixed or exponent notation.
std::string numberText(float value);

// What reading a number from the start of a text found.
struct NumberScan {
  double value = 0;        // the value, 0 when no digit was read
  std::size_t end = 0;     // the position of the first character not read
  bool hasDigits = false;  // whether the part before the exponent held a digit
};

// Reads the longest leading part of the text that forms a number: blanks
// (space, tab, line feed, carriage return) anywhere, an optional sign, digits
// with at most one point, and an optional exponent of "E" or "D" (either
// case), an optional sign and digits. An exponent letter with no digits
// behind it is read but adds nothing, so "1e" reads as 1 up to its end. The
// value is the correctly rounded double; it is 0 for a negative zero, and
// infinite or 0 when the exponent is beyond the range of a double.
NumberScan scanNumber(std::string_view text);

// Returns the value of the number at the start of the text, 0 when there is
// none; whatever follows the number is ignored.
double numberValue(std::string_view text);

// Tells whether the value rounds to a finite single, so that it can be stored
// as one.
bool fitsSingle(double value);

// Tells whether the character is one of the blanks the number syntax skips.
constexpr bool isNumberBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace tallimor
