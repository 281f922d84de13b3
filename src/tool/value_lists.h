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
// mark, or "n;value"); empty fields at its end head no column. The column is
// the option's, else the only one that holds a number in the first line of
// values (one whose header is empty is never taken on its own); where
// several do, the input is refused naming them. Numbers have a decimal point
// unless the option says commas; with semicolons between fields and no point
// anywhere, commas are decimal commas too, and so with commas or tabs
// between fields are the commas of numbers (quoted between commas) that no
// point contradicts, where one comma at least cannot separate thousands
// ("1,250" alone may be either and is refused); thousands separators are
// read. A line that is not UTF-8 is read as Windows-1252. Blank lines are
// skipped; lines end in LF, CR LF or CR. A cell that is not a number, an
// empty one (unless skipEmpty), a field beyond the header's, a value beyond
// the single range, a value past the 10000th and an input with no value
// throw ToolError, named "inputName:line: ..." with the field and the form
// expected (or "inputName: ..." when no value at all was found).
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
  explicit ValueImport(std::string_view inputName, ImportOptions options = {});

  // Takes the next piece of the text; throws ToolError on a refused line.
  void take(std::string_view piece);
  // The values once the text has ended; throws ToolError without any.
  std::vector<float> finish();
  // The lines left out for their empty cell (with skipEmpty), in order.
  const std::vector<std::size_t>& skippedLines() const { return skipped_; }
  // Tells whether a line was not UTF-8 and so read as Windows-1252.
  bool readWindows1252() const { return windows1252_; }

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
  // Reads the value in the column of a record's fields; quotedAlone tells
  // that the record is one cell in quotes.
  void readValueOf(const std::vector<std::string>& fields, std::size_t column, std::size_t number,
                   bool quotedAlone = false);
  // Takes a comma-separated cell such as "1,250" that reads with either
  // decimal mark, while no number has told which; tells whether it did.
  bool tookUnsure(const std::string& cell, std::size_t column, std::size_t number);
  // Learns the decimal mark from a cell, where no option or number told it:
  // a point, or a comma where commaTells.
  void learnMark(const std::string& cell, bool commaTells);
  // The refusal of a record where several fields could hold the values.
  ToolError severalColumns(const std::vector<std::size_t>& columns, std::size_t number) const;
  // Refuses the line being read when it has grown too long.
  void checkLength(std::size_t length) const;
  // The refusal of a record of that many fields none of which is a number.
  ToolError noNumberIn(std::size_t fieldCount, std::size_t number) const;
  // The start of a refusal of the record: "inputName:line: ".
  std::string where(std::size_t number) const;

  std::string name_;
  ImportOptions options_;
  std::string pending_;   // the start of a line whose end has not come yet
  bool afterCr_ = false;  // the last piece ended in CR, which an LF may follow
  bool windows1252_ = false;
  std::string record_;  // a record whose quoted field goes on in the next line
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
  std::optional<DecimalMark> mark_;  // none: not known yet (fields, no option)
  // Values read as with a decimal point that are to be read with a decimal
  // comma if a later number shows the commas to be decimal ones.
  struct UnsureValue {
    std::size_t index;  // in values_
    std::size_t line;
    std::size_t column;
    std::string cell;
    float withComma;
  };
  std::vector<UnsureValue> unsure_;
  bool markFromOption_ = false;
};

}  // namespace tallimor
