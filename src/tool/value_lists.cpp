// Export and import of the values, line by line.
#include "tool/value_lists.h"

#include <cstddef>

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
  const std::string name(inputName);
  if (input.starts_with(kByteOrderMark)) input.remove_prefix(kByteOrderMark.size());

  std::vector<float> values;
  bool formKnown = false;
  bool csv = false;
  std::size_t lineNumber = 0;
  while (!input.empty()) {
    const std::size_t lineEnd = input.find('\n');
    std::string_view line = input.substr(0, lineEnd);
    input.remove_prefix(lineEnd == std::string_view::npos ? input.size() : lineEnd + 1);
    ++lineNumber;

    line = withoutBlanks(line);
    if (line.empty()) continue;
    if (!formKnown) {
      formKnown = true;
      csv = isCsvHeader(line);
      if (csv) continue;
    }
    const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
    if (values.size() == static_cast<std::size_t>(kListCapacity)) {
      throw ToolError{where + "more than " + std::to_string(kListCapacity) + " values"};
    }
    std::string_view token = line;
    if (csv && token.size() >= 2 && token.front() == '"' && token.back() == '"') {
      token = withoutBlanks(token.substr(1, token.size() - 2));
    }
    const ReadValue read = readValue(token);
    if (read.outcome == ValueReading::NotANumber) {
      throw ToolError{where + quoted(line) + " is not a number"};
    }
    if (read.outcome == ValueReading::BeyondSingle) {
      throw ToolError{where + quoted(line) + " is beyond the single-precision range"};
    }
    values.push_back(read.value);
  }
  if (values.empty()) throw ToolError{name + ": no values to import"};
  return values;
}

}  // namespace tallimor
