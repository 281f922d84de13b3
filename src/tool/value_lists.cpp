// Export and import of the values, line by line.
#include "tool/value_lists.h"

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

// Tells whether the line is the CSV header, whatever the case of its letters.
bool isCsvHeader(std::string_view line) {
  if (line.size() != kCsvHeader.size()) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (asciiLower(line[i]) != kCsvHeader[i]) return false;
  }
  return true;
}

// The line as a refusal quotes it: shortened, control bytes shown as "?".
std::string quoted(std::string_view line) {
  std::string text = "\"";
  for (std::size_t i = 0; i < line.size() && i < kQuotedLength; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    text += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  if (line.size() > kQuotedLength) text += "...";
  return text + "\"";
}

}  // namespace

std::string exportValues(const ListRecord& list, bool csv) {
  std::string text;
  text.reserve(static_cast<std::size_t>(list.dataCount) * 14 + 8);
  if (csv) {
    text += kCsvHeader;
    text += '\n';
  }
  for (int i = 1; i <= list.dataCount; ++i) {
    text += exactValueText(list.DataList[static_cast<std::size_t>(i)]);
    text += '\n';
  }
  return text;
}

std::vector<float> importValues(std::string_view input, std::string_view inputName) {
  ValueImport import(inputName);
  import.take(input);
  return import.finish();
}

void ValueImport::checkLength(std::size_t length) const {
  if (length <= kLongestImportLine) return;
  throw ToolError{name_ + ":" + std::to_string(lineNumber_ + 1) + ": a line longer than " +
                  std::to_string(kLongestImportLine) + " characters is not a number"};
}

void ValueImport::take(std::string_view piece) {
  while (!piece.empty()) {
    const std::size_t lineEnd = piece.find('\n');
    const std::string_view part = piece.substr(0, lineEnd);
    checkLength(pending_.size() + part.size());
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
  if (values_.empty()) throw ToolError{name_ + ": no values to import"};
  return std::move(values_);
}

void ValueImport::line(std::string_view text) {
  ++lineNumber_;
  if (lineNumber_ == 1 && text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  text = withoutBlanks(text);
  if (text.empty()) return;
  if (!formKnown_) {
    formKnown_ = true;
    csv_ = isCsvHeader(text);
    if (csv_) return;
  }
  const std::string where = name_ + ":" + std::to_string(lineNumber_) + ": ";
  if (values_.size() == static_cast<std::size_t>(kListCapacity)) {
    throw ToolError{where + "more than " + std::to_string(kListCapacity) + " values"};
  }
  std::string_view token = text;
  if (csv_ && token.size() >= 2 && token.front() == '"' && token.back() == '"') {
    token = withoutBlanks(token.substr(1, token.size() - 2));
  }
  const ReadValue read = readValue(token);
  if (read.outcome == ValueReading::NotANumber) {
    throw ToolError{where + quoted(text) + " is not a number"};
  }
  if (read.outcome == ValueReading::BeyondSingle) {
    throw ToolError{where + quoted(text) + " is beyond the single-precision range"};
  }
  values_.push_back(read.value);
}

}  // namespace tallimor
