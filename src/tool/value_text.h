// One value as text, both ways: the program's number syntax read into a
// single, and a short text of a single that reads back as its bits.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

enum class ValueReading { Value, NotANumber, BeyondSingle };

struct ReadValue {
  ValueReading outcome = ValueReading::NotANumber;
  float value = 0;  // the value when outcome is Value
};

// Reads a whole token in the program's number syntax (sign, digits with at
// most one point, an exponent of E or D) and rounds it to a single as the
// program rounds a typed number. Blanks inside the token, or anything the
// syntax does not read, make it NotANumber; a value that rounds to infinity
// is BeyondSingle. Unlike typed input, a minus sign on a value that comes
// out zero is kept, so a negative zero reads back as itself.
ReadValue readValue(std::string_view token);

// The text without the blanks of the number syntax around it.
std::string_view withoutBlanks(std::string_view text);

// The value in the program's number form without the blank a positive
// value keeps for the sign: for a value that stands in a label or a cell.
std::string bareNumberText(float value);

// The single to show for a figure computed in double: the double rounded to
// the seven significant digits the number form shows, then to the nearest
// single, so that the number form of the single shows the double's own
// first seven digits (wherever singles are as fine as those digits, which
// they are up to 8E+09). Beyond the single range it is infinite.
float shownSingle(double value);

// A decimal text of the value that readValue turns back into the same bits:
// its shortest text, or, for the rare value whose shortest text reads back
// through the double as a neighbour, the scientific form with 9 or more
// digits. Infinities and NaN come out as "inf", "-inf" and "nan", which
// readValue refuses.
std::string exactValueText(float value);

}  // namespace tallimor
