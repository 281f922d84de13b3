// The two small files of the crash handling, both record files in the
// directory the program started in.
//
// "error.tmi", 128-byte records: record 1 is a single, the crash flag, 1 when
// a crash was handled and its emergency file has not been reloaded yet.
//
// "irgent.log", 20-byte records: record 1 is a single, the number of
// entries; entry k is four texts in records 4k - 3 to 4k: the date, the
// time, the emergency file's name and its directory prefix. Entry 1 would
// begin in record 1 itself, where the count is, so its date is kept in the
// same record right behind the count's four bytes (bytes 5 to 16); its
// other three texts are records 2 to 4 as the numbering says.
#pragma once

#include <string>

#include "files/record_file.h"

namespace tallimor {

inline constexpr const char* kCrashFlagFileName = "error.tmi";
inline constexpr int kCrashFlagRecordLength = 128;
inline constexpr const char* kEmergencyLogFileName = "irgent.log";
inline constexpr int kEmergencyLogRecordLength = 20;
// The longest text a log record holds (two bytes go to its length).
inline constexpr std::size_t kLogTextLimit = kEmergencyLogRecordLength - 2;

// One entry of the emergency log.
struct LogEntry {
  std::string logDate;
  std::string logTime;
  std::string logFileName;
  std::string logFilePath;

  bool operator==(const LogEntry&) const = default;
};

// The name of emergency file k: "TMir", the number form of k, ".TMF".
std::string emergencyFileName(int k);

// The name of the emergency file a save goes to: the first from serial 1
// up that is missing or a regular file with an empty record 1. A name taken
// by something no save can use (a directory, a FIFO, a symbolic link
// whether it leads anywhere or not, a file that cannot be opened for
// writing or whose record 1 is no text) is passed over, so one bad old file
// does not cost every later list; a name that cannot even be looked at
// ends the search with its failure. `name` holds each name as it is tried:
// on return the free one, after a failure the name that failed. The save
// itself replaces the file (DataFileReplacement), so a save cut off leaves
// no half-written file.
void findFreeEmergencyFileName(const std::string& startDirectory, std::string& name);

// The host paths of the two files in the start directory.
std::string crashFlagPath(const std::string& startDirectory);
std::string emergencyLogPath(const std::string& startDirectory);

// Reads the crash flag; a missing file is created empty and reads as 0.
float readCrashFlag(const std::string& path);
// Writes the crash flag into record 1.
void writeCrashFlag(const std::string& path, float flag);

// Adds an entry behind the last one and stores the new count; returns it.
// A count that is not a whole number from 0 on, or more entries than the
// log is long enough to hold, throws Failure{63} and leaves the log as it
// is; an entry whose texts do not fit their records throws Failure{59}.
int appendLogEntry(const std::string& path, const LogEntry& entry);

// Reads the count and the last entry. A log without a whole count of 1 or
// more (a missing log is created empty), with a count of more entries than
// it is long enough to hold, or whose last entry names no file, throws
// Failure{63}.
LogEntry readLastLogEntry(const std::string& path);

}  // namespace tallimor
