// The cells of a line a spreadsheet writes: fields between separators (a
// comma, a semicolon or a tab), perhaps in double quotes, and numbers with a
// decimal point or a decimal comma and perhaps thousands separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tool/value_text.h"

namespace tallimor {

enum class DecimalMark { Point, Comma };

// No separator: the whole line is one field.
inline constexpr char kNoSeparator = '\0';

// The fields of a record, split at the separator and without the blanks
// around them. With quotes, a field that begins with a double quote runs to
// the closing one (a doubled quote inside stands for one) and loses them;
// what follows the closing quote up to the separator is kept behind it.
std::vector<std::string> splitFields(std::string_view record, char separator, bool quotes);

// Tells whether the record ends inside a quoted field, so that the line end
// is part of the field and the record goes on in the next line.
bool endsInsideQuotes(std::string_view record, char separator);

// The separator of a line: a tab, else a semicolon, else a comma that stands
// outside quotes (where commas are decimal commas, only in a line that
// quotes a field: "Anna","72,5"); else kNoSeparator.
char separatorOf(std::string_view line, bool decimalComma);

// Reads a cell as one value: the program's number syntax with the decimal
// mark given, the integer part perhaps grouped in thousands (by a comma
// with a decimal point; by a point, a blank or a no-break space with a
// decimal comma), each group of three digits after the first of one to three.
// An exponent letter needs digits behind it ("1e" is no number).
ReadValue readCell(std::string_view text, DecimalMark mark);

// The form a refusal says it expected of a cell with that decimal mark.
std::string expectedNumber(DecimalMark mark);

}  // namespace tallimor
