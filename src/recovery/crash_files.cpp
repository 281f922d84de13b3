// The crash flag file and the emergency log.
#include "recovery/crash_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "console/dos_path.h"
#include "console/failure.h"
#include "console/number_form.h"
#include "files/data_file.h"
#include "files/errno_failure.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

// Where entry 1's date lies in record 1: behind the count's four bytes.
constexpr std::size_t kFirstDateAt = 4;

// The entry number a stored count stands for; anything but a whole number
// from 0 up is no count at all. Counts stop below 2^24, where a single can
// no longer hold the next one and the last entry would be lost from view.
// A log must hold what its count says: entry k ends with the length of its
// prefix at the start of record 4k, so a log of fewer bytes is damaged (a
// count written over, or a log cut short), and nothing is read or written
// for entries it does not hold.
std::int64_t entryCountFrom(float stored, std::int64_t logLength) {
  if (!(stored >= 0.0F && stored < 16777216.0F) || std::floor(stored) != stored) {
    char shown[32];
    const auto end = std::to_chars(shown, shown + sizeof shown, stored).ptr;
    throw Failure::found(kBadRecordNumber, "",
                         "its entry count, " + std::string(shown, end) +
                             ", is no whole number from 0 up to 16777215");
  }
  const auto k = static_cast<std::int64_t>(stored);
  if (const std::int64_t needed = (4 * k - 1) * kEmergencyLogRecordLength + 2;
      k > 0 && logLength < needed) {
    throw Failure::found(kBadRecordNumber, "",
                         "its entry count, " + std::to_string(k) + ", needs " +
                             std::to_string(needed) + " bytes, and it holds " +
                             std::to_string(logLength));
  }
  return k;
}

// The first record of entry k, and where in it the date starts.
std::int64_t dateRecord(std::int64_t k) { return k == 1 ? 1 : 4 * k - 3; }
std::size_t dateAt(std::int64_t k) { return k == 1 ? kFirstDateAt : 0; }

// Whether a list may be saved at the path: nothing stands there, or a
// regular file (not a link) with an empty record 1 that opens for reading
// and writing.
bool freeForAList(const std::string& path) {
  struct stat info {};
  if (osCalls().lstat(path.c_str(), &info) != 0) {
    // A name that cannot even be looked at (a failing disk, a directory that
    // may not be searched): no later name fares better.
    if (errno != ENOENT) throw osFailure(errno, path);
    return true;
  }
  if (!S_ISREG(info.st_mode)) return false;
  try {
    RandomAccessFile file(path, kDataRecordLength, RecordAccess::ReadWrite);
    const bool empty = file.readText(1).empty();
    file.close();
    return empty;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace

std::string emergencyFileName(int k) { return "TMir" + numberText(static_cast<float>(k)) + ".TMF"; }

void findFreeEmergencyFileName(const std::string& startDirectory, std::string& name) {
  for (int k = 1;; ++k) {
    name = emergencyFileName(k);
    if (freeForAList(hostPath(name, startDirectory))) return;
  }
}

std::string crashFlagPath(const std::string& startDirectory) {
  return hostPath(kCrashFlagFileName, startDirectory);
}

std::string emergencyLogPath(const std::string& startDirectory) {
  return hostPath(kEmergencyLogFileName, startDirectory);
}

float readCrashFlag(const std::string& path) {
  RandomAccessFile file(path, kCrashFlagRecordLength, RecordAccess::Read);
  const float flag = file.readSingle(1);
  file.close();
  return flag;
}

// The flag and the log are changed in a copy of the whole file that then
// replaces it (replaceRecordFile): a torn count or flag written in place
// would leave a log no start can read, or a crash never offered. Where no
// new file can be made the copy is written in place, so a crash is never
// less logged than that.
void writeCrashFlag(const std::string& path, float flag) {
  RecordImage file = recordFileImage(path, kCrashFlagRecordLength);
  file.writeSingle(1, flag);
  replaceRecordFile(path, file);
}

int appendLogEntry(const std::string& path, const LogEntry& entry) {
  RecordImage file = recordFileImage(path, kEmergencyLogRecordLength);
  const auto length = static_cast<std::int64_t>(file.bytes().size());
  const std::int64_t k = entryCountFrom(file.readSingle(1), length) + 1;
  file.writeText(dateRecord(k), entry.logDate, dateAt(k));
  file.writeText(4 * k - 2, entry.logTime);
  file.writeText(4 * k - 1, entry.logFileName);
  file.writeText(4 * k, entry.logFilePath);
  file.writeSingle(1, static_cast<float>(k));
  replaceRecordFile(path, file);
  return static_cast<int>(k);
}

LogEntry readLastLogEntry(const std::string& path) {
  RandomAccessFile file(path, kEmergencyLogRecordLength, RecordAccess::Read);
  const std::int64_t k = entryCountFrom(file.readSingle(1), file.length());
  if (k < 1) throw Failure::found(kBadRecordNumber, "", "it holds no entry");
  LogEntry entry;
  entry.logDate = file.readText(dateRecord(k), dateAt(k));
  entry.logTime = file.readText(4 * k - 2);
  entry.logFileName = file.readText(4 * k - 1);
  entry.logFilePath = file.readText(4 * k);
  file.close();
  // Every entry names the file it was written for: one without a name was
  // never written, and there is nothing to offer.
  if (entry.logFileName.empty()) {
    throw Failure::found(kBadRecordNumber, "", "its last entry names no file");
  }
  return entry;
}

}  // namespace tallimor
