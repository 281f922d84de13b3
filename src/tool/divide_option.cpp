// Parsing --divides and reading --settings.
#include "tool/divide_option.h"

#include "console/failure.h"
#include "tool/tool_error.h"
#include "tool/tool_files.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

constexpr std::string_view kOption = "--divides: ";

}  // namespace

Divides parseDivides(std::string_view list) {
  Divides divides;
  const std::string whole(list);
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view item = withoutBlanks(list.substr(0, comma));
    if (item.empty()) {
      throw usageError(std::string(kOption) + "an empty threshold in \"" + whole + "\"");
    }
    if (divides.count == kMaxThresholds) {
      throw usageError(std::string(kOption) + "more than " + std::to_string(kMaxThresholds) +
                       " thresholds");
    }
    const ReadValue read = readValue(item);
    if (read.outcome == ValueReading::NotANumber) {
      throw usageError(std::string(kOption) + "\"" + std::string(item) + "\" is not a number");
    }
    if (read.outcome == ValueReading::BeyondSingle) {
      throw usageError(std::string(kOption) + std::string(item) +
                       " is beyond the single-precision range");
    }
    if (divides.count > 0 &&
        read.value > divides.thresholds[static_cast<std::size_t>(divides.count)]) {
      throw usageError(std::string(kOption) + std::string(item) + " is greater than the " +
                       "threshold before it: give them from high to low");
    }
    divides.thresholds[static_cast<std::size_t>(++divides.count)] = read.value;
    if (comma == std::string_view::npos) return divides;
    list.remove_prefix(comma + 1);
  }
}

Divides dividesFromSettings(const std::string& path) {
  requireReadableFile(path, "settings file");
  Divides divides;
  try {
    divides.count = readDivides(path, divides.thresholds);
  } catch (const Failure& failure) {
    throw fileError(path, "read the settings file", failureReason(failure));
  }
  return divides;
}

}  // namespace tallimor
