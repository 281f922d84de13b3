// Reading the statistics settings record by record, and writing them.
#include "files/settings_file.h"

#include <cmath>

#include "console/dos_path.h"
#include "console/failure.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "files/record_image.h"

namespace tallimor {
namespace {

constexpr std::int64_t kDivideCountRecord = 1;
constexpr std::int64_t kAutoStatisticsRecord = 2;

// The record of threshold i.
std::int64_t thresholdRecord(int i) { return i + 2; }

// Reads record 1 and the thresholds it makes meaningful from an open file.
int readDividesFrom(RandomAccessFile& file, DivideThresholds& thresholds) {
  const int n = divideCountFrom(file.readSingle(kDivideCountRecord));
  for (int i = 1; i <= n; ++i) {
    thresholds[static_cast<std::size_t>(i)] = file.readSingle(thresholdRecord(i));
  }
  return n;
}

}  // namespace

std::string settingsFilePath(const std::string& startDirectory) {
  return hostPath(kSettingsFileName, startDirectory);
}

int divideCountFrom(float stored) {
  // NaN fails both comparisons and so means off as well.
  if (!(stored >= 0.0F && stored <= static_cast<float>(kMaxThresholds))) return 0;
  if (std::floor(stored) != stored) return 0;
  return static_cast<int>(stored);
}

int readDivides(const std::string& path, DivideThresholds& thresholds) {
  RandomAccessFile file(path, kSettingsRecordLength, RecordAccess::Read);
  const int n = readDividesFrom(file, thresholds);
  file.close();
  return n;
}

float readAutoStatistics(const std::string& path) {
  RandomAccessFile file(path, kSettingsRecordLength, RecordAccess::Read);
  const float value = file.readSingle(kAutoStatisticsRecord);
  file.close();
  return value;
}

DivideSettings readDivideSettings(const std::string& path) {
  DivideSettings settings;
  RandomAccessFile file(path, kSettingsRecordLength, RecordAccess::Read);
  settings.divideCount = readDividesFrom(file, settings.divideThresholds);
  settings.autoStatistics = file.readSingle(kAutoStatisticsRecord);
  file.close();
  return settings;
}

// The records are changed in a copy of the whole file that then replaces
// it, so a write cut short never leaves a new count with old thresholds.
void writeDivides(const std::string& path, int count, const DivideThresholds& thresholds) {
  if (count < 0 || count > kMaxThresholds) throw Failure{kIllegalFunctionCall};
  RecordImage file = recordFileImage(path, kSettingsRecordLength);
  file.writeSingle(kDivideCountRecord, static_cast<float>(count));
  for (int i = 1; i <= count; ++i) {
    file.writeSingle(thresholdRecord(i), thresholds[static_cast<std::size_t>(i)]);
  }
  replaceRecordFile(path, file);
}

void writeAutoStatistics(const std::string& path, bool on) {
  RecordImage file = recordFileImage(path, kSettingsRecordLength);
  file.writeSingle(kAutoStatisticsRecord, on ? 1.0F : 0.0F);
  replaceRecordFile(path, file);
}

}  // namespace tallimor
