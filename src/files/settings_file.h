// The settings file "line.dll": the statistics settings in 128-byte records,
// each one single field.
//
//   record 1        divideCount, a whole number 0 to 20 (0: divides off)
//   record 2        autoStatistics (exactly 1: on)
//   records 3..22   threshold i in record i + 2, high to low
//
// Only thresholds 1 to divideCount mean anything; records behind them may
// still hold those of an earlier, longer setting. Every user opens the file,
// reads or writes the records it needs and closes it again; a missing file is
// created empty and reads as divides off, auto statistics off. A writer
// changes its records in a copy of the whole file that then replaces it, so
// the file is never seen half-written.
#pragma once

#include <array>
#include <string>

#include "records/list_record.h"

namespace tallimor {

inline constexpr const char* kSettingsFileName = "line.dll";
inline constexpr int kSettingsRecordLength = 128;

// The thresholds, index 1 to 20 as in the Workspace; index 0 is unused.
using DivideThresholds = std::array<float, kMaxThresholds + 1>;

struct DivideSettings {
  int divideCount = 0;                  // 0 to 20; 0 means divides are off
  float autoStatistics = 0;             // as stored
  DivideThresholds divideThresholds{};  // 1 to divideCount are read

  bool autoStatisticsOn() const { return autoStatistics == 1.0F; }
};

// The host path of the settings file in the directory the program started in.
std::string settingsFilePath(const std::string& startDirectory);

// The divide count a stored record 1 stands for: anything but a whole
// number from 0 to 20 means divides off.
int divideCountFrom(float stored);

// Reads records 1 and 3 to n + 2 (the Sum Up menu): returns n and stores
// thresholds 1 to n into thresholds, leaving the other entries alone.
int readDivides(const std::string& path, DivideThresholds& thresholds);

// Reads record 2 as stored (Save and the emergency save).
float readAutoStatistics(const std::string& path);

// Reads records 1, 2 and 3 to n + 2 (the settings screen).
DivideSettings readDivideSettings(const std::string& path);

// Writes record 1 = count and records 3 to count + 2 with thresholds 1 to
// count; a count outside 0 to 20 throws Failure{5} and writes nothing.
void writeDivides(const std::string& path, int count, const DivideThresholds& thresholds);

// Writes record 2: 1 for on, 0 for off.
void writeAutoStatistics(const std::string& path, bool on);

}  // namespace tallimor
