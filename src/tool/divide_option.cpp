// Parsing --divides and reading --settings.
#include "tool/divide_option.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "console/failure.h"
#include "files/record_file.h"
#include "tool/terminal_text.h"
#include "tool/tool_error.h"
#include "tool/tool_files.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

constexpr std::string_view kOption = "--divides: ";

}  // namespace

// Thresholds are stored from index 1, so count is both their number and the index of the last:
// "90,80,70" gives count 3 with 90 at index 1 and 70 at index 3. bandHeading relies on this when
// it skips index 0.
Divides parseDivides(std::string_view list) {
  Divides divides;
  // The loop eats list from the front, so the message needs the whole text kept apart.
  const std::string whole(list);
  for (;;) {
    // At the last item comma is npos and substr takes all that is left. After a trailing comma, as
    // in "90,", the loop comes round once more with nothing left and refuses the empty item.
    const std::size_t comma = list.find(',');
    const std::string_view item = withoutBlanks(list.substr(0, comma));
    if (item.empty()) {
      throw usageError(std::string(kOption) + "an empty threshold in \"" + whole + "\"");
    }
    // Tested before the item is read and stored, so the index written below never passes
    // kMaxThresholds.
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
    // Equal neighbours are accepted: "80,80" makes a middle band ">= 80, < 80" that no value can
    // fall in. The first item has nothing before it to be compared with.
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

namespace {

// The record of threshold i in the settings file.
int thresholdRecord(int i) { return i + 2; }

// The bytes of a single field at the start of its record.
constexpr std::int64_t kSingleFieldBytes = sizeof(float);

// The refusal of a record of the settings file: what it holds and why it
// cannot be used.
ToolError settingsError(const std::string& path, int record, std::string_view what, float value,
                        std::string_view why) {
  return ToolError{path + ": record " + std::to_string(record) + " (" + std::string(what) +
                   ") holds " + exactValueText(value) + ", " + std::string(why)};
}

// Reads the records the sum-up reads and checks them as --divides is
// checked: a count that is not a whole number from 0 to 20, a threshold
// that is no finite number or one above the threshold before it would give
// bands that are not true, and is refused.
Divides checkedSettings(const std::string& path) {
  RandomAccessFile file(path, kSettingsRecordLength, RecordAccess::Read);
  const float stored = file.readSingle(1);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused as
  // well. The floor test then turns away a count such as 2.5, and the cast below loses nothing.
  if (!(stored >= 0 && stored <= static_cast<float>(kMaxThresholds)) ||
      std::floor(stored) != stored) {
    throw settingsError(path, 1, "the divide count", stored,
                        "not a whole number from 0 to " + std::to_string(kMaxThresholds));
  }
  Divides divides;
  divides.count = static_cast<int>(stored);
  const std::int64_t length = file.length();
  for (int i = 1; i <= divides.count; ++i) {
    const std::string what = "threshold " + std::to_string(i);
    // A record the file does not reach would be read as 0.
    const std::int64_t fieldEnd =
        std::int64_t{thresholdRecord(i) - 1} * kSettingsRecordLength + kSingleFieldBytes;
    // Threshold 1 sits in record 3, so the file must hold two full records and the bytes of one
    // single. The last record need not be complete beyond its field.
    if (length < fieldEnd) {
      std::string message = path + ": record " + std::to_string(thresholdRecord(i));
      message += " (" + what + ") lies beyond the file's end (" + std::to_string(length);
      message += " bytes), though record 1 counts " + std::to_string(divides.count);
      throw ToolError{message};
    }
    const float threshold = file.readSingle(thresholdRecord(i));
    if (!std::isfinite(threshold)) {
      throw settingsError(path, thresholdRecord(i), what, threshold, "not a finite number");
    }
    const float before = divides.thresholds[static_cast<std::size_t>(i - 1)];
    // For the first threshold, before is the unused slot 0 and means nothing, hence the test on i.
    if (i > 1 && threshold > before) {
      throw settingsError(path, thresholdRecord(i), what, threshold,
                          "greater than threshold " + std::to_string(i - 1) + " (" +
                              exactValueText(before) + "): thresholds go from high to low");
    }
    divides.thresholds[static_cast<std::size_t>(i)] = threshold;
  }
  file.close();
  return divides;
}

}  // namespace

Divides dividesFromSettings(const std::string& path) {
  requireReadableFile(path, "settings file");
  try {
    // A Failure raised while opening or reading the file is turned into a tool error that names
    // the path and the reason.
    return checkedSettings(path);
  } catch (const Failure& failure) {
    throw fileError(path, "read the settings file", failureReason(failure));
  }
}

std::vector<std::string> parseGrades(std::string_view list) {
  constexpr std::string_view kGrades = "--grades: ";
  const std::string whole(list);
  std::vector<std::string> names;
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string name(withoutBlanks(list.substr(0, comma)));
    // Blanks are taken off first, so a name of blanks alone counts as empty and " A" repeats "A".
    if (name.empty()) {
      throw usageError(std::string(kGrades) + "an empty name in \"" + shownOnTerminal(whole) +
                       "\"");
    }
    // A name is accepted only if shownOnTerminal leaves it unchanged, which is why the message
    // about a repeated name can print it as it is.
    if (shownOnTerminal(name) != name) {
      throw usageError(std::string(kGrades) + "the name \"" + shownOnTerminal(name) +
                       "\" holds a control character or a byte that is no UTF-8");
    }
    // Names are compared byte for byte, so "a" and "A" are two names.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      throw usageError(std::string(kGrades) + "\"" + name + "\" is given twice");
    }
    // One more than the thresholds, since n thresholds part the values into n + 1 bands.
    if (names.size() == kMaxThresholds + 1) {
      throw usageError(std::string(kGrades) + "more than " + std::to_string(kMaxThresholds + 1) +
                       " names");
    }
    names.push_back(name);
    if (comma == std::string_view::npos) return names;
    list.remove_prefix(comma + 1);
  }
}

void nameBands(Divides& divides, std::vector<std::string> names) {
  if (divides.count == 0) {
    throw usageError(
        "--grades: there are no bands to name: give --divides, or --settings with "
        "divides on");
  }
  const auto bands = static_cast<std::size_t>(divides.count) + 1;
  // Four thresholds need five names. The exact match lets bandHeading take grades[k - 1] for each
  // band from 1 to count + 1 without a check of its own.
  if (names.size() != bands) {
    throw usageError("--grades: " + std::to_string(names.size()) +
                     (names.size() == 1 ? " name for " : " names for ") + std::to_string(bands) +
                     " bands (" + std::to_string(divides.count) +
                     (divides.count == 1 ? " threshold" : " thresholds") +
                     "): give one name a band, highest first");
  }
  // Set only after both checks, so a refusal leaves divides as it was.
  divides.grades = std::move(names);
}

}  // namespace tallimor
