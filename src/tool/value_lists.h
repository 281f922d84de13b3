// The list as plain text and back: export writes one value a line (or CSV
// with a header line), import reads such text or a spreadsheet's CSV and
// refuses, naming the line and the field, anything the program could not
// hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/list_record.h"
#include "tool/spreadsheet_cells.h"
#include "tool/tool_error.h"

namespace tallimor {

// The header line of the CSV form, its only column.
inline constexpr std::string_view kCsvHeader = "value";
// The header of the CSV form with decimal commas: the position, then the value.
inline constexpr std::string_view kCommaCsvHeader = "n;value";

// How export writes the values.
struct ExportForm {
  bool csv = false;           // the header line first
  bool decimalComma = false;  // "72,5"; as CSV with the position and ";" between
};

// Values 1 to dataCount of the list, one a line in exactValueText; with csv
// the header line comes first. With decimal commas each value's point is a
// comma, and the CSV form is "n;value" with the position in the list before
// each value, as spreadsheets of the countries that write decimal commas
// read it.
std::string exportValues(const ListRecord& list, ExportForm form);

// What an import is told about its input on the command line.
struct ImportOptions {
  std::optional<std::string> column;  // the column: a number from 1, or a header's name
  bool decimalComma = false;          // numbers are written "72,5", and "1.250,5"
  bool skipEmpty = false;             // a line whose cell is empty is left out, not refused
};

// Reads the values of a text as export writes it or as a spreadsheet saves
// one as CSV: values one a line, or in one column of fields separated by
// commas, semicolons or tabs (told by the first line that is not blank),
// perhaps in double quotes. That first line is a header when none of its
// fields is a number (the tool's own is "value", perhaps behind a byte order
// mark). The column is the option's, else the last that holds a number in
// the first line of values. Numbers have a decimal point unless the option
// says commas; with semicolons between fields and no point anywhere, commas
// are decimal commas too; thousands separators are read. Blank lines are
// skipped; line ends may be CR LF. A cell that is not a number, an empty one
// (unless skipEmpty), a value beyond the single range, a value past the
// 10000th and an input with no value throw ToolError, named
// "inputName:line: ..." with the field and the form expected (or
// "inputName: ..." when no value at all was found).
std::vector<float> importValues(std::string_view input, std::string_view inputName,
                                const ImportOptions& options = {});

// A line of an import is refused when it is longer than this: no number of
// the program's syntax is, whatever blanks stand around it.
inline constexpr std::size_t kLongestImportLine = 1024;

// The import of a text that comes in pieces (a file read a block at a time),
// with importValues's rules: only the line being read is held, never more
// than kLongestImportLine bytes of it, so no input can make it run out of
// memory; a longer line is refused as soon as it is seen.
class ValueImport {
 public:
  explicit ValueImport(std::string_view inputName, ImportOptions options = {})
      : name_(inputName), options_(std::move(options)) {}

  // Takes the next piece of the text; throws ToolError on a refused line.
  void take(std::string_view piece);
  // The values once the text has ended; throws ToolError without any.
  std::vector<float> finish();
  // The lines left out for their empty cell (with skipEmpty), in order.
  const std::vector<std::size_t>& skippedLines() const { return skipped_; }

 private:
  // Reads one whole line, without its line end.
  void line(std::string_view text);
  // Reads one whole record: a line, or lines joined where a quoted field
  // holds a line end.
  void record(std::string_view text, std::size_t number);
  // Learns the form from the first record; tells whether it was a header.
  bool learnForm(std::string_view text, std::size_t number);
  // The field of the values, chosen at the first record of values that
  // holds a number; none while records hold no number but empty cells.
  std::optional<std::size_t> valueColumn(const std::vector<std::string>& fields,
                                         std::string_view text, std::size_t number);
  // Reads the value in the column of a record's fields.
  void readValueOf(const std::vector<std::string>& fields, std::size_t column, std::size_t number);
  // Refuses the line being read when it has grown too long.
  void checkLength(std::size_t length) const;
  // The refusal of a record of that many fields none of which is a number.
  ToolError noNumberIn(std::size_t fieldCount, std::size_t number) const;
  // The start of a refusal of the record: "inputName:line: ".
  std::string where(std::size_t number) const;

  std::string name_;
  ImportOptions options_;
  std::string pending_;  // the start of a line whose end has not come yet
  std::string record_;   // a record whose quoted field goes on in the next line
  std::size_t recordStart_ = 0;
  std::vector<float> values_;
  std::vector<std::size_t> skipped_;
  std::size_t lineNumber_ = 0;
  bool formKnown_ = false;
  bool quotes_ = false;  // fields may stand in double quotes
  char separator_ = '\0';
  // The header line, until a record of values confirms it.
  std::string headerText_;
  std::size_t headerNumber_ = 0;
  std::vector<std::string> header_;
  bool ownHeader_ = false;  // the header of export's CSV
  std::optional<std::size_t> column_;
  // Records of empty cells and no number, read once the column is known.
  std::vector<std::pair<std::size_t, std::vector<std::string>>> undecided_;
  std::optional<DecimalMark> mark_;  // none: not known yet (semicolons, no option)
  bool markFromOption_ = false;
};

}  // namespace tallimor
