// Fuzzes the emergency-log reader with any bytes as the log, and the crash
// flag reader with the same bytes as the flag file. The last entry read must
// be the four texts the records of the stored count hold; a count that is not
// a whole number from 1 on, a log too short for the entry its count names, a
// text longer than its record, or a last entry that names no file, must be
// refused with its failure code. An entry appended behind it must be the
// last entry read afterwards.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/failure.h"
#include "fuzz_check.h"
#include "memory_files.h"
#include "recovery/crash_files.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

constexpr std::size_t kRecord = kEmergencyLogRecordLength;
// Appending to a longer log would make the memory disk hold a huge file.
constexpr std::int64_t kLongestAppendedLog = 10000;

// The text stored at byte `at` of a record, or the failure code of reading it.
struct StoredText {
  std::string text;
  int failure = 0;
};
StoredText storedText(const Bytes& bytes, std::int64_t record, std::size_t at) {
  const std::size_t offset = static_cast<std::size_t>(record - 1) * kRecord + at;
  const auto length = static_cast<std::uint16_t>(storedInteger(bytes, offset));
  if (at + 2 + length > kRecord) return {{}, kBadRecordLength};
  StoredText stored;
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t from = offset + 2 + i;
    stored.text += static_cast<char>(from < bytes.size() ? bytes[from] : 0);
  }
  return stored;
}

// The last entry the bytes hold, or the failure code reading it must give.
struct ExpectedEntry {
  LogEntry entry;
  int failure = 0;
  std::int64_t count = 0;
};
ExpectedEntry expectedEntry(const Bytes& bytes) {
  const float stored = storedSingle(bytes, 0);
  // Counts stop below 2^24, where a single can no longer hold the next one.
  if (!(stored >= 1.0F && stored < 16777216.0F) || std::floor(stored) != stored) {
    return {{}, kBadRecordNumber};
  }
  ExpectedEntry expected;
  const auto k = static_cast<std::int64_t>(stored);
  expected.count = k;
  // A log must hold its last entry up to the length of its prefix, the
  // first two bytes of record 4k.
  if (bytes.size() < static_cast<std::size_t>(4 * k - 1) * kRecord + 2) {
    return {{}, kBadRecordNumber};
  }
  // Entry 1's date sits in record 1 behind the count.
  const StoredText texts[] = {k == 1 ? storedText(bytes, 1, 4) : storedText(bytes, 4 * k - 3, 0),
                              storedText(bytes, 4 * k - 2, 0), storedText(bytes, 4 * k - 1, 0),
                              storedText(bytes, 4 * k, 0)};
  for (const StoredText& text : texts) {
    if (text.failure != 0) return {{}, text.failure};
  }
  // An entry that names no file was never written.
  if (texts[2].text.empty()) return {{}, kBadRecordNumber};
  expected.entry = {texts[0].text, texts[1].text, texts[2].text, texts[3].text};
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes bytes(data, data + size);

  useMemoryDisk(kCrashFlagFileName, data, size);
  check(sameBits(readCrashFlag(kCrashFlagFileName), storedSingle(bytes, 0)),
        "the crash flag is read as stored");

  useMemoryDisk(kEmergencyLogFileName, data, size);
  const ExpectedEntry expected = expectedEntry(bytes);
  std::optional<LogEntry> entry;
  try {
    entry = readLastLogEntry(kEmergencyLogFileName);
  } catch (const Failure& failure) {
    check(failure.code == expected.failure, "a log is refused with its failure code");
  }
  check(entry.has_value() == (expected.failure == 0), "a log with a count and texts is read");
  check(allClosed(), "every descriptor is closed");
  if (!entry) return 0;
  check(*entry == expected.entry, "the entry read is the texts of the last entry's records");

  if (expected.count < kLongestAppendedLog) {
    // The texts moved round, so that the entry read back is told from the one
    // before it; the name stays a name, as no entry without one is read.
    const LogEntry added{entry->logTime, entry->logFilePath, entry->logFileName, entry->logDate};
    check(appendLogEntry(kEmergencyLogFileName, added) == expected.count + 1,
          "appending counts one more entry");
    check(readLastLogEntry(kEmergencyLogFileName) == added, "the entry appended is read last");
    check(allClosed(), "every descriptor is closed after appending");
  }
  return 0;
}
