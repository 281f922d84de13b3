// Export and import of the values, line by line.
#include "tool/value_lists.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "console/code_page.h"
#include "tool/text_encoding.h"
#include "tool/tool_error.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A refused line is quoted up to this many characters.
constexpr std::size_t kQuotedLength = 40;

// Tells whether the two texts are the same but for the case of their letters,
// those of the code page beyond ASCII too (a capital U with umlaut names its small one).
bool sameWithoutCase(std::string_view a, std::string_view b) {
  return caseFolded(a) == caseFolded(b);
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

// The texts joined as a sentence lists them: "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& texts) {
  std::string list;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == texts.size() ? " and " : ", ") + texts[i];
  }
  return list;
}

// The header of export's decimal-comma CSV: the position, then the value.
bool isCommaCsvHeader(const std::vector<std::string>& header) {
  const std::size_t between = kCommaCsvHeader.find(';');
  return header.size() == 2 && sameWithoutCase(header[0], kCommaCsvHeader.substr(0, between)) &&
         sameWithoutCase(header[1], kCommaCsvHeader.substr(between + 1));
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

ValueImport::ValueImport(std::string_view inputName, ImportOptions options)
    : name_(inputName), options_(std::move(options)) {
  // A name typed where the terminal's code page is Windows' matches too.
  if (options_.column) options_.column = asUtf8(*options_.column);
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
  // The LF of a CR LF whose CR ended the last piece.
  if (afterCr_ && !piece.empty()) {
    if (piece.front() == '\n') piece.remove_prefix(1);
    afterCr_ = false;
  }
  while (!piece.empty()) {
    const std::size_t lineEnd = piece.find_first_of("\r\n");
    const std::string_view part = piece.substr(0, lineEnd);
    checkLength(pending_.size() + part.size() + (record_.empty() ? 0 : record_.size() + 1));
    if (lineEnd == std::string_view::npos) {
      pending_.append(part);
      return;
    }
    const bool cr = piece[lineEnd] == '\r';
    piece.remove_prefix(lineEnd + 1);
    if (cr && piece.starts_with('\n')) piece.remove_prefix(1);
    afterCr_ = cr && piece.empty();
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
  if (!unsure_.empty()) {
    const UnsureValue& first = unsure_.front();
    throw ToolError{where(first.line) + quoted(first.cell) +
                    " may have a thousands comma or a decimal comma (field " +
                    std::to_string(first.column + 1) +
                    "; no number of the input has a point or a decimal comma to tell; give "
                    "--decimal-comma for a decimal comma, or write it without the comma)"};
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
  // Fields are compared and quoted in UTF-8, whichever the spreadsheet wrote.
  std::string decoded;
  if (!isWellFormedUtf8(text)) {
    decoded = utf8FromWindows1252(text);
    text = decoded;
    windows1252_ = true;
  }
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
  std::vector<std::string> fields = splitFields(text, separator_, true);
  if (separator_ == kNoSeparator && options_.decimalComma) {
    // Names split at commas head comma-separated fields, whose numbers
    // with a decimal comma stand in quotes.
    std::vector<std::string> atCommas = splitFields(text, ',', true);
    if (atCommas.size() > 1 && std::none_of(atCommas.begin(), atCommas.end(), holdsNumber)) {
      separator_ = ',';
      fields = std::move(atCommas);
    }
  }
  const bool header = std::none_of(fields.begin(), fields.end(), holdsNumber);
  if (options_.decimalComma) {
    mark_ = DecimalMark::Comma;
    markFromOption_ = true;
  } else if (separator_ == kNoSeparator && !header) {
    mark_ = DecimalMark::Point;
  }
  // Quotes are read in CSV: fields between separators, or under a header.
  quotes_ = header || separator_ != kNoSeparator;
  if (!header) return false;
  // A separator at the end of the line heads no further column.
  while (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  header_ = fields;
  headerText_.assign(text);
  headerNumber_ = number;
  ownHeader_ = fields.size() == 1 && sameWithoutCase(fields[0], kCsvHeader);
  if (!options_.column) {
    if (isCommaCsvHeader(header_)) column_ = 1;
    return true;
  }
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
    if (*index > kLongestImportLine + 1) {
      throw ToolError{name_ + ": --column " + *options_.column +
                      ": no line holds that many fields (a line has at most " +
                      std::to_string(kLongestImportLine) + " characters)"};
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
  // The fields that may hold the values: a number under a named header.
  std::vector<std::size_t> candidates;
  std::optional<std::size_t> unnamed;  // a number under an empty header
  bool namedEmpty = false;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const bool named = header_.empty() || (f < header_.size() && !header_[f].empty());
    namedEmpty = namedEmpty || (named && fields[f].empty());
    const bool holds = mark_ ? readCell(fields[f], *mark_).outcome != ValueReading::NotANumber
                             : holdsNumber(fields[f]);
    if (!holds) continue;
    if (named) {
      candidates.push_back(f);
    } else if (!unnamed) {
      unnamed = f;
    }
  }
  if (candidates.size() > 1) throw severalColumns(candidates, number);
  if (candidates.size() == 1) {
    column_ = candidates.front();
    return column_;
  }
  if (unnamed && !namedEmpty) {
    const std::string field = std::to_string(*unnamed + 1);
    throw ToolError{where(number) + "field " + field +
                    " holds a number but its header is empty (give --column " + field +
                    " if it holds the values)"};
  }
  if (fields.size() == 1) return 0;  // refused below as what it is
  // Absent pupils before the first mark: which of their cells counts is known later.
  if (namedEmpty && undecided_.size() < static_cast<std::size_t>(kListCapacity)) {
    undecided_.emplace_back(number, fields);
    return std::nullopt;
  }
  throw noNumberIn(fields.size(), number);
}

ToolError ValueImport::severalColumns(const std::vector<std::size_t>& columns,
                                      std::size_t number) const {
  std::vector<std::string> names;
  for (std::size_t f : columns)
    names.push_back(header_.empty() ? std::to_string(f + 1) : quoted(header_[f]));
  const std::string all = columns.size() == 2 ? " both" : " all";
  if (header_.empty()) {
    return ToolError{where(number) + "fields " + listed(names) + all +
                     " hold a number (give --column N for the field of the values)"};
  }
  return ToolError{where(number) + "the columns " + listed(names) + all +
                   " hold a number (give --column NAME or --column N for the column of the "
                   "values)"};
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
    const char* const beyondHint =
        separator_ != ','       ? ""
        : options_.decimalComma ? "; between commas a number with a decimal comma stands in quotes"
                                : "; give --decimal-comma for decimal commas";
    for (std::size_t f = header_.size(); f < fields.size(); ++f) {
      if (fields[f].empty()) continue;
      throw ToolError{where(number) + "field " + std::to_string(f + 1) + " " + quoted(fields[f]) +
                      " stands beyond the header's " + std::to_string(header_.size()) +
                      " fields (expected at most " + std::to_string(header_.size()) +
                      " fields a line" + beyondHint + ")"};
    }
  }
  const std::optional<std::size_t> column = valueColumn(fields, text, number);
  if (!column) return;
  for (const auto& [earlier, earlierFields] : undecided_)
    readValueOf(earlierFields, *column, earlier);
  undecided_.clear();
  // A lone cell in quotes was quoted for a comma: its spreadsheet separates by commas.
  const bool quotedAlone = separator_ == kNoSeparator && withoutBlanks(text).starts_with('"');
  readValueOf(fields, *column, number, quotedAlone);
}

void ValueImport::readValueOf(const std::vector<std::string>& fields, std::size_t column,
                              std::size_t number, bool quotedAlone) {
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
    // A comma tells between fields, or in a lone cell in quotes.
    const bool commaTells = separator_ != kNoSeparator || quotedAlone;
    if (commaTells && tookUnsure(cell, column, number)) return;
    learnMark(cell, commaTells);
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

bool ValueImport::tookUnsure(const std::string& cell, std::size_t column, std::size_t number) {
  if (separator_ == ';' || cell.find('.') != std::string::npos) return false;
  const ReadValue withPoint = readCell(cell, DecimalMark::Point);
  const ReadValue withComma = readCell(cell, DecimalMark::Comma);
  if (withPoint.outcome != ValueReading::Value || withComma.outcome != ValueReading::Value ||
      cell.find(',') == std::string::npos) {
    return false;
  }
  unsure_.push_back({values_.size(), number, column, cell, withComma.value});
  headerText_.clear();
  values_.push_back(withPoint.value);
  return true;
}

void ValueImport::learnMark(const std::string& cell, bool commaTells) {
  // Commas are decimal commas unless a point appears.
  if (cell.find('.') != std::string::npos) {
    mark_ = DecimalMark::Point;
  } else if (commaTells && cell.find(',') != std::string::npos) {
    mark_ = DecimalMark::Comma;
  } else {
    return;
  }
  if (mark_ == DecimalMark::Comma) {
    for (const UnsureValue& earlier : unsure_) values_[earlier.index] = earlier.withComma;
  }
  unsure_.clear();
}

}  // namespace tallimor
