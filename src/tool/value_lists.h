// The list as plain text and back: export writes one value a line (or CSV
// with a header line), import reads such text and refuses, naming the line,
// anything the program could not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/list_record.h"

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

// A line of an import is refused when it is longer than this: no number of
// the program's syntax is, whatever blanks stand around it.
inline constexpr std::size_t kLongestImportLine = 1024;

// The import of a text that comes in pieces (a file read a block at a time),
// with importValues's rules: only the line being read is held, never more
// than kLongestImportLine bytes of it, so no input can make it run out of
// memory; a longer line is refused as soon as it is seen.
class ValueImport {
 public:
  explicit ValueImport(std::string_view inputName) : name_(inputName) {}

  // Takes the next piece of the text; throws ToolError on a refused line.
  void take(std::string_view piece);
  // The values once the text has ended; throws ToolError without any.
  std::vector<float> finish();

 private:
  // Reads one whole line, without its line end.
  void line(std::string_view text);
  // Refuses the line being read when it has grown too long.
  void checkLength(std::size_t length) const;

  std::string name_;
  std::string pending_;  // the start of a line whose end has not come yet
  std::vector<float> values_;
  std::size_t lineNumber_ = 0;
  bool formKnown_ = false;
  bool csv_ = false;
};

}  // namespace tallimor
