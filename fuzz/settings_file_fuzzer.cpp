// Fuzzes the settings reader with any bytes as the settings file. Each of its
// three readers must give what the records hold: a divide count only for a
// stored whole number from 0 to 20, exactly the thresholds it makes
// meaningful, and the stored auto-statistics value. Settings written back
// from what was read must read the same.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "files/settings_file.h"
#include "fuzz_check.h"
#include "memory_files.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

// The byte offset of a record.
std::size_t recordAt(int record) {
  return static_cast<std::size_t>(record - 1) * kSettingsRecordLength;
}

// Thresholds with something in every entry, so an entry a reader must leave
// alone shows when it changes.
DivideThresholds markedThresholds() {
  DivideThresholds thresholds{};
  for (std::size_t i = 0; i < thresholds.size(); ++i)
    thresholds[i] = -1000.0F - static_cast<float>(i);
  return thresholds;
}

// Whether two threshold tables agree entry for entry, bit for bit.
bool sameThresholds(const DivideThresholds& a, const DivideThresholds& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameBits(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes bytes(data, data + size);
  useMemoryDisk(kSettingsFileName, data, size);

  const float storedCount = storedSingle(bytes, recordAt(1));
  const bool countIsWhole =
      storedCount >= 0.0F && storedCount <= 20.0F && std::floor(storedCount) == storedCount;
  const int count = countIsWhole ? static_cast<int>(storedCount) : 0;
  const float storedAuto = storedSingle(bytes, recordAt(2));
  DivideThresholds expected = markedThresholds();
  for (int i = 1; i <= count; ++i) {
    expected[static_cast<std::size_t>(i)] = storedSingle(bytes, recordAt(i + 2));
  }

  DivideThresholds thresholds = markedThresholds();
  check(readDivides(kSettingsFileName, thresholds) == count, "the divide count is the stored one");
  check(sameThresholds(thresholds, expected), "exactly thresholds 1 to the count are read");
  check(sameBits(readAutoStatistics(kSettingsFileName), storedAuto),
        "auto statistics is read as stored");

  const DivideSettings settings = readDivideSettings(kSettingsFileName);
  check(settings.divideCount == count, "the settings screen sees the stored divide count");
  check(sameBits(settings.autoStatistics, storedAuto), "the settings screen sees auto statistics");
  check(settings.autoStatisticsOn() == (storedAuto == 1.0F), "auto statistics is on for 1 only");
  for (int i = 1; i <= count; ++i) {
    check(sameBits(settings.divideThresholds[static_cast<std::size_t>(i)],
                   expected[static_cast<std::size_t>(i)]),
          "the settings screen sees the stored thresholds");
  }

  writeDivides(kSettingsFileName, count, thresholds);
  writeAutoStatistics(kSettingsFileName, settings.autoStatisticsOn());
  DivideThresholds again = markedThresholds();
  check(readDivides(kSettingsFileName, again) == count, "a divide count written reads the same");
  check(sameThresholds(again, expected), "thresholds written read the same");
  check(readAutoStatistics(kSettingsFileName) == (settings.autoStatisticsOn() ? 1.0F : 0.0F),
        "auto statistics written reads as 1 or 0");
  check(allClosed(), "every descriptor is closed");
  return 0;
}
