// The list as plain text and back: export writes one value a line (or CSV
// with a header line), import reads such text and refuses, naming the line,
// anything the program could not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workspace/workspace.h"

namespace tallimor {

// The header line of the CSV form, its only column.
inline constexpr std::string_view kCsvHeader = "value";

// Values 1 to dataCount of the list, one a line in exactValueText; with csv
// the header line comes first.
std::string exportValues(const ListRecord& list, bool csv);

// Reads the values of a text in either form. The form is told by the first
// line that is not blank: the CSV header (in any case, perhaps behind a byte
// order mark) makes it CSV, whose values may stand in double quotes. Blank
// lines are skipped; line ends may be CR LF. A line that is not a number, a
// value beyond the single range, a value past the 10000th and an input with
// no value throw ToolError, named "inputName:line: ..." (or "inputName: ..."
// when no value at all was found).
std::vector<float> importValues(std::string_view input, std::string_view inputName);

}  // namespace tallimor
