// Export and import of the values, line by line.
#include "tool/value_lists.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "console/ascii.h"
#include "tool/tool_error.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A refused line is quoted up to this many characters.
constexpr std::size_t kQuotedLength = 40;

// Tells whether the two texts are the same but for the case of their letters.
bool sameWithoutCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && lowerCase(a) == lowerCase(b);
}

// The text as a refusal quotes it: shortened, control bytes shown as "?".
std::string quoted(std::string_view line) {
  std::string text = "\"";
  for (std::size_t i = 0; i < line.size() && i < kQuotedLength; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    text += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  if (line.size() > kQuotedLength) text += "...";
  return text + "\"";
}

// Tells whether the cell reads as a number with either decimal mark.
bool holdsNumber(std::string_view cell) {
  return readCell(cell, DecimalMark::Point).outcome != ValueReading::NotANumber ||
         readCell(cell, DecimalMark::Comma).outcome != ValueReading::NotANumber;
}

// Tells whether the text is digits only, perhaps behind a sign.
bool isWholeNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A column option that is a number from 1: its index; none for a name.
std::optional<std::size_t> columnNumber(const std::string& column) {
  if (!isWholeNumber(column) || column.front() == '-' || column.front() == '+') return {};
  if (column.size() > 6) return std::size_t{1000000};
  return static_cast<std::size_t>(std::stoul(column));
}

}  // namespace

std::string exportValues(const ListRecord& list, ExportForm form) {
  std::string text;
  text.reserve(static_cast<std::size_t>(list.dataCount) * 20 + 8);
  if (form.csv) {
    text += form.decimalComma ? kCommaCsvHeader : kCsvHeader;
    text += '\n';
  }
  for (int i = 1; i <= list.dataCount; ++i) {
    std::string value = exactValueText(list.DataList[static_cast<std::size_t>(i)]);
    if (form.decimalComma) {
      std::replace(value.begin(), value.end(), '.', ',');
      if (form.csv) text += std::to_string(i) + ";";
    }
    text += value;
    text += '\n';
  }
  return text;
}

std::vector<float> importValues(std::string_view input, std::string_view inputName,
                                const ImportOptions& options) {
  ValueImport import(inputName, options);
  import.take(input);
  return import.finish();
}

void ValueImport::checkLength(std::size_t length) const {
  if (length <= kLongestImportLine) return;
  throw ToolError{name_ + ":" + std::to_string(lineNumber_ + 1) + ": a line longer than " +
                  std::to_string(kLongestImportLine) + " characters is not a number"};
}

std::string ValueImport::where(std::size_t number) const {
  return name_ + ":" + std::to_string(number) + ": ";
}

void ValueImport::take(std::string_view piece) {
  while (!piece.empty()) {
    const std::size_t lineEnd = piece.find('\n');
    const std::string_view part = piece.substr(0, lineEnd);
    checkLength(pending_.size() + part.size() + (record_.empty() ? 0 : record_.size() + 1));
    if (lineEnd == std::string_view::npos) {
      pending_.append(part);
      return;
    }
    piece.remove_prefix(lineEnd + 1);
    if (pending_.empty()) {
      line(part);
    } else {
      pending_.append(part);
      line(pending_);
      pending_.clear();
    }
  }
}

std::vector<float> ValueImport::finish() {
  if (!pending_.empty()) {
    line(pending_);
    pending_.clear();
  }
  if (!record_.empty()) {
    // The input ends inside quotes: the field runs to its end.
    const std::string rest = std::move(record_);
    record_.clear();
    record(rest, recordStart_);
  }
  if (!undecided_.empty()) {
    // No record held a number to tell the column of the values.
    throw noNumberIn(undecided_.front().second.size(), undecided_.front().first);
  }
  if (values_.empty() && !headerText_.empty() && header_.size() == 1 && !ownHeader_) {
    // A lone line that is not a number is no header of anything.
    throw ToolError{where(headerNumber_) + quoted(headerText_) + " is not a number (field 1; " +
                    expectedNumber(DecimalMark::Point) + ")"};
  }
  if (values_.empty()) throw ToolError{name_ + ": no values to import"};
  return std::move(values_);
}

void ValueImport::line(std::string_view text) {
  ++lineNumber_;
  if (lineNumber_ == 1 && text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (!record_.empty()) {
    record_ += '\n';
    record_.append(text);
    if (endsInsideQuotes(record_, separator_)) return;
    const std::string whole = std::move(record_);
    record_.clear();
    return record(whole, recordStart_);
  }
  // Before the form is known the first line may be a quoted header.
  const bool quotes = formKnown_ ? quotes_ : true;
  const char separator = formKnown_ ? separator_ : separatorOf(text, options_.decimalComma);
  if (quotes && endsInsideQuotes(text, separator)) {
    record_.assign(text);
    recordStart_ = lineNumber_;
    return;
  }
  record(text, lineNumber_);
}

bool ValueImport::learnForm(std::string_view text, std::size_t number) {
  formKnown_ = true;
  separator_ = separatorOf(text, options_.decimalComma);
  if (options_.decimalComma) {
    mark_ = DecimalMark::Comma;
    markFromOption_ = true;
  } else if (separator_ != ';') {
    mark_ = DecimalMark::Point;
  }
  const std::vector<std::string> fields = splitFields(text, separator_, true);
  const bool header = std::none_of(fields.begin(), fields.end(), holdsNumber);
  // Quotes are read in CSV: fields between separators, or under a header.
  quotes_ = header || separator_ != kNoSeparator;
  if (!header) return false;
  header_ = fields;
  headerText_.assign(text);
  headerNumber_ = number;
  ownHeader_ = fields.size() == 1 && sameWithoutCase(fields[0], kCsvHeader);
  if (!options_.column) return true;
  if (const auto index = columnNumber(*options_.column)) {
    if (*index == 0 || *index > header_.size()) {
      throw ToolError{where(number) + "--column " + *options_.column + ": the header has " +
                      std::to_string(header_.size()) + " fields (expected a number from 1 to " +
                      std::to_string(header_.size()) + " or a name of the header)"};
    }
    column_ = *index - 1;
    return true;
  }
  const auto named = std::find_if(header_.begin(), header_.end(), [this](const std::string& f) {
    return sameWithoutCase(f, *options_.column);
  });
  if (named == header_.end()) {
    std::string names;
    for (const std::string& f : header_) names += (names.empty() ? "" : ", ") + quoted(f);
    throw ToolError{where(number) + "--column \"" + *options_.column +
                    "\": no field of the header has that name (expected one of " + names + ")"};
  }
  column_ = static_cast<std::size_t>(named - header_.begin());
  return true;
}

std::optional<std::size_t> ValueImport::valueColumn(const std::vector<std::string>& fields,
                                                    std::string_view text, std::size_t number) {
  if (column_) return *column_;
  if (options_.column) {
    const auto index = columnNumber(*options_.column);
    if (!index) {
      throw ToolError{name_ + ": --column \"" + *options_.column +
                      "\": the input has no header line to name its fields (expected a field's "
                      "number from 1)"};
    }
    if (*index == 0) {
      throw ToolError{name_ + ": --column 0: fields are counted from 1"};
    }
    column_ = *index - 1;
    return *column_;
  }
  // Two whole numbers split at a comma may be one number with a decimal comma.
  if (separator_ == ',' && header_.empty() && fields.size() == 2 && isWholeNumber(fields[0]) &&
      isWholeNumber(fields[1])) {
    throw ToolError{where(number) + quoted(text) +
                    " is not a number (fields 1 and 2 of a line split at its comma; give "
                    "--decimal-comma if it is one number with a decimal comma, or --column 1 or "
                    "--column 2 for one of two columns)"};
  }
  for (std::size_t f = fields.size(); f-- > 0;) {
    const ReadValue read = readCell(fields[f], mark_.value_or(DecimalMark::Point));
    if (read.outcome != ValueReading::NotANumber || (!mark_ && holdsNumber(fields[f]))) {
      column_ = f;
      return f;
    }
  }
  if (fields.size() == 1) return 0;  // refused below as what it is
  // Absent pupils before the first mark: which of their cells counts is known later.
  const bool anyEmpty =
      std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); });
  if (anyEmpty && undecided_.size() < static_cast<std::size_t>(kListCapacity)) {
    undecided_.emplace_back(number, fields);
    return std::nullopt;
  }
  throw noNumberIn(fields.size(), number);
}

ToolError ValueImport::noNumberIn(std::size_t fieldCount, std::size_t number) const {
  return ToolError{
      where(number) + "no field of the " + std::to_string(fieldCount) + " is a number (" +
      expectedNumber(mark_.value_or(DecimalMark::Point)) +
      " in one of them; give --column N or --column NAME for the field of the values)"};
}

void ValueImport::record(std::string_view text, std::size_t number) {
  if (withoutBlanks(text).empty()) return;
  if (!formKnown_ && learnForm(text, number)) return;
  const std::vector<std::string> fields = splitFields(text, separator_, quotes_);
  if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) {
    return;  // an empty row of a sheet
  }
  if (!header_.empty()) {
    for (std::size_t f = header_.size(); f < fields.size(); ++f) {
      if (fields[f].empty()) continue;
      throw ToolError{where(number) + "field " + std::to_string(f + 1) + " " + quoted(fields[f]) +
                      " stands beyond the header's " + std::to_string(header_.size()) +
                      " fields (expected at most " + std::to_string(header_.size()) +
                      " fields a line" +
                      (separator_ == ',' ? "; give --decimal-comma for decimal commas)" : ")")};
    }
  }
  const std::optional<std::size_t> column = valueColumn(fields, text, number);
  if (!column) return;
  for (const auto& [earlier, earlierFields] : undecided_)
    readValueOf(earlierFields, *column, earlier);
  undecided_.clear();
  readValueOf(fields, *column, number);
}

void ValueImport::readValueOf(const std::vector<std::string>& fields, std::size_t column,
                              std::size_t number) {
  const std::string where = this->where(number);
  if (values_.size() == static_cast<std::size_t>(kListCapacity)) {
    throw ToolError{where + "more than " + std::to_string(kListCapacity) + " values"};
  }
  const std::string field = "field " + std::to_string(column + 1);
  const std::string cell = column < fields.size() ? fields[column] : "";
  if (cell.empty()) {
    if (options_.skipEmpty) {
      skipped_.push_back(number);
      return;
    }
    throw ToolError{where + field + " is empty (" +
                    expectedNumber(mark_.value_or(DecimalMark::Point)) +
                    "; give --skip-empty to leave out the lines of empty cells)"};
  }
  if (!mark_) {
    // With semicolons between fields, commas are decimal commas unless a point appears.
    if (cell.find('.') != std::string::npos) {
      mark_ = DecimalMark::Point;
    } else if (cell.find(',') != std::string::npos) {
      mark_ = DecimalMark::Comma;
    }
  }
  const DecimalMark mark = mark_.value_or(DecimalMark::Point);
  // Commas taken as decimal commas without the option leave no point a meaning.
  const bool pointUnread =
      mark == DecimalMark::Comma && !markFromOption_ && cell.find('.') != std::string::npos;
  // In a single column "1,500" may be 1500 or 1.5: only a point tells.
  const bool commaUnsure = mark == DecimalMark::Point && separator_ == kNoSeparator &&
                           cell.find(',') != std::string::npos &&
                           cell.find('.') == std::string::npos;
  const ReadValue read = pointUnread || commaUnsure ? ReadValue{} : readCell(cell, mark);
  if (read.outcome == ValueReading::NotANumber) {
    std::string hint;
    if (mark == DecimalMark::Point && cell.find(',') != std::string::npos) {
      hint = "; give --decimal-comma for decimal commas";
    } else if (pointUnread) {
      hint = "; give --decimal-comma where points separate thousands";
    }
    throw ToolError{where + quoted(cell) + " is not a number (" + field + "; " +
                    expectedNumber(mark) + hint + ")"};
  }
  if (read.outcome == ValueReading::BeyondSingle) {
    throw ToolError{where + quoted(cell) + " is beyond the single-precision range (" + field +
                    "; expected a number of at most 3.402823E+38 in size)"};
  }
  headerText_.clear();
  values_.push_back(read.value);
}

}  // namespace tallimor
