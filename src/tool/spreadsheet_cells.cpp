// Fields are split by one pass over the record that knows whether it is
// inside quotes; a number's thousands separators are checked and taken out,
// and a decimal comma made a point, before the program's number syntax
// reads it.
#include "tool/spreadsheet_cells.h"

#include <algorithm>
#include <array>
#include <string>

namespace tallimor {
namespace {

// The thousands separators a number with a decimal comma may use: a point,
// a blank, and the no-break and narrow no-break spaces in UTF-8.
constexpr std::array<std::string_view, 4> kCommaGroupings = {".", " ", "\xC2\xA0", "\xE2\x80\xAF"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Tells whether an exponent letter in the number, if any, has a digit
// behind it, perhaps after a sign.
bool exponentHasDigits(std::string_view number) {
  const std::size_t letter = number.find_first_of("eEdD");
  if (letter == std::string_view::npos) return true;
  std::size_t digit = letter + 1;
  if (digit < number.size() && (number[digit] == '+' || number[digit] == '-')) ++digit;
  return digit < number.size() && isDigit(number[digit]);
}

// The length of the thousands separator at the start of the text, or 0.
std::size_t groupingAt(std::string_view text, DecimalMark mark) {
  if (mark == DecimalMark::Point) return text.starts_with(',') ? 1 : 0;
  for (std::string_view grouping : kCommaGroupings) {
    if (text.starts_with(grouping)) return grouping.size();
  }
  return 0;
}

// The number's text without its thousands separators, or "" when they do
// not stand between groups of three digits of the integer part.
std::string withoutGrouping(std::string_view text, DecimalMark mark) {
  std::string out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) out += text[i++];
  std::size_t groupDigits = 0;
  bool grouped = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      out += text[i];
      ++groupDigits;
      continue;
    }
    const std::size_t grouping = groupingAt(text.substr(i), mark);
    if (grouping == 0) break;
    // A separator follows one to three digits, or exactly three after another.
    if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return "";
    grouped = true;
    groupDigits = 0;
    i += grouping - 1;
  }
  if (grouped && groupDigits != 3) return "";
  out.append(text.substr(i));
  return out;
}

}  // namespace

namespace {

// The end of the quoted field whose opening quote is at start: the position
// after its closing quote, or npos when the record ends inside it. The
// field's text goes into field.
std::size_t quotedFieldEnd(std::string_view record, std::size_t start, std::string& field) {
  for (std::size_t i = start + 1; i < record.size(); ++i) {
    if (record[i] != '"') {
      field += record[i];
    } else if (i + 1 < record.size() && record[i + 1] == '"') {
      field += '"';
      ++i;
    } else {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The position of the first byte of a field that starts at i, past blanks.
std::size_t fieldStart(std::string_view record, std::size_t i, char separator) {
  while (i < record.size() && (record[i] == ' ' || record[i] == '\t') && record[i] != separator) {
    ++i;
  }
  return i;
}

}  // namespace

std::vector<std::string> splitFields(std::string_view record, char separator, bool quotes) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    std::string field;
    i = fieldStart(record, i, separator);
    if (quotes && i < record.size() && record[i] == '"') {
      i = std::min(quotedFieldEnd(record, i, field), record.size());
    }
    const std::size_t end =
        separator == kNoSeparator ? std::string_view::npos : record.find(separator, i);
    field.append(record.substr(i, end == std::string_view::npos ? end : end - i));
    fields.emplace_back(withoutBlanks(field));
    if (end == std::string_view::npos) return fields;
    i = end + 1;
  }
}

bool endsInsideQuotes(std::string_view record, char separator) {
  std::string ignored;
  std::size_t i = 0;
  for (;;) {
    i = fieldStart(record, i, separator);
    if (i < record.size() && record[i] == '"') {
      i = quotedFieldEnd(record, i, ignored);
      if (i == std::string_view::npos) return true;
    }
    if (separator == kNoSeparator) return false;
    i = record.find(separator, i);
    if (i == std::string_view::npos) return false;
    ++i;
  }
}

char separatorOf(std::string_view line, bool decimalComma) {
  bool quoted = false;
  bool semicolon = false;
  bool comma = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\t') return '\t';
    semicolon = semicolon || c == ';';
    comma = comma || c == ',';
  }
  if (semicolon) return ';';
  const bool quotes = line.find('"') != std::string_view::npos;
  return comma && (!decimalComma || quotes) ? ',' : kNoSeparator;
}

ReadValue readCell(std::string_view text, DecimalMark mark) {
  std::string number(withoutBlanks(text));
  if (number.find_first_of(mark == DecimalMark::Point ? "," : ". \xC2\xE2") != std::string::npos) {
    number = withoutGrouping(number, mark);
    if (number.empty()) return {};
  }
  if (mark == DecimalMark::Comma) {
    if (number.find('.') != std::string::npos) return {};
    std::replace(number.begin(), number.end(), ',', '.');
  }
  if (!exponentHasDigits(number)) return {};
  return readValue(number);
}

std::string expectedNumber(DecimalMark mark) {
  return mark == DecimalMark::Point ? "expected a number such as 72.5, -3, 1,250.5 or 1.5E+02"
                                    : "expected a number with a decimal comma such as 72,5, -3, "
                                      "1.250,5 or 1,5E+02";
}

}  // namespace tallimor
