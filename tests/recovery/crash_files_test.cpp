// The crash flag file and the emergency log, byte for byte.
#include "recovery/crash_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "console/failure.h"
#include "support/failure_of.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;

// The digit k goes into the date, time and name alike, so entries can be told apart. With k from 1
// to 9 the texts keep their lengths of 10, 8 and 10, on which the byte offsets below depend.
LogEntry entry(int k) {
  return {"12-2" + std::to_string(k) + "-2026", "14:0" + std::to_string(k) + ":59",
          "TMir " + std::to_string(k) + ".TMF", ""};
}

TEST(CrashFlag, AMissingFileIsCreatedEmptyAndReadsAsNoCrash) {
  testing::TempDir dir;
  const std::string path = crashFlagPath(dir.path());
  EXPECT_EQ(readCrashFlag(path), 0.0F);
  EXPECT_TRUE(fileBytes(path).empty());
  writeCrashFlag(path, 1.0F);
  // 1.0 as a four-byte single is 0x3F800000, stored low byte first.
  EXPECT_EQ(fileBytes(path), (Bytes{0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(readCrashFlag(path), 1.0F);
}

TEST(EmergencyLog, TheFirstDateSitsBehindTheCountAndLaterEntriesInTheirRecords) {
  testing::TempDir dir;
  const std::string path = emergencyLogPath(dir.path());
  EXPECT_EQ(appendLogEntry(path, entry(1)), 1);

  Bytes first = fileBytes(path);
  // An entry takes four records of 20 bytes, but the file stops after the two-byte length of the
  // last text: 60 + 2 = 62 bytes.
  ASSERT_EQ(first.size(), 4U * 20U - 20U + 2U);  // ends with the empty path of record 4
  // Record 1 holds the count in 4 bytes, then the date as a two-byte length, low byte first, and
  // its 10 characters: 16 bytes in all.
  const Bytes countAndDate = {0x00, 0x00, 0x80, 0x3F, 10,  0,   '1', '2',
                              '-',  '2',  '1',  '-',  '2', '0', '2', '6'};
  EXPECT_EQ(Bytes(first.begin(), first.begin() + 16), countAndDate);
  EXPECT_EQ(Bytes(first.begin() + 20, first.begin() + 30),
            (Bytes{8, 0, '1', '4', ':', '0', '1', ':', '5', '9'}));
  EXPECT_EQ(first[40], 10);  // the name's length, record 3
  EXPECT_EQ(Bytes(first.begin() + 60, first.end()), (Bytes{0, 0}));
  EXPECT_EQ(readLastLogEntry(path), entry(1));

  EXPECT_EQ(appendLogEntry(path, entry(2)), 2);
  EXPECT_EQ(appendLogEntry(path, entry(3)), 3);
  const Bytes all = fileBytes(path);
  // From entry 2 on no count precedes the date, so its length sits at byte 80 and its text at byte
  // 82.
  EXPECT_EQ(all[4 * 20], 10) << "entry 2's date starts record 5";
  EXPECT_EQ(all[4 * 20 + 2], '1');
  EXPECT_EQ(Bytes(all.begin() + 4, all.begin() + 16),
            Bytes(countAndDate.begin() + 4, countAndDate.end()))
      << "entry 1's date is untouched by the later counts";
  EXPECT_EQ(readLastLogEntry(path), entry(3));
}

TEST(EmergencyLog, ALogWithoutEntriesOrWithABrokenCountCannotBeRead) {
  testing::TempDir dir;
  const std::string path = emergencyLogPath(dir.path());
  EXPECT_EQ(testing::failureOf([&] { readLastLogEntry(path); }), kBadRecordNumber) << "missing";
  // Zero leaves no last entry to read, and 1.5 and -1 count nothing. At 2^24 a single stops
  // counting by ones: 2^24 + 1 rounds back to 2^24.
  for (const Bytes& count :
       {Bytes{0, 0, 0, 0}, Bytes{0, 0, 0xC0, 0x3F} /* 1.5 */, Bytes{0, 0, 0x80, 0x4B} /* 2^24 */,
        Bytes{0, 0, 0x80, 0xBF} /* -1 */}) {
    testing::writeBytes(path, count);
    EXPECT_EQ(testing::failureOf([&] { readLastLogEntry(path); }), kBadRecordNumber);
  }
  // A broken count is not written over: the log stays as it was.
  EXPECT_EQ(testing::failureOf([&] { appendLogEntry(path, entry(1)); }), kBadRecordNumber);
  // The file still holds the loop's last count, -1.
  EXPECT_EQ(fileBytes(path), (Bytes{0, 0, 0x80, 0xBF}));
}

// A log of the program's own making from a list of entries, and the count
// stored over it as a single.
Bytes logOf(int entries, float count) {
  testing::TempDir dir;
  const std::string path = emergencyLogPath(dir.path());
  for (int k = 1; k <= entries; ++k) appendLogEntry(path, entry(k));
  Bytes bytes = fileBytes(path);
  // With no entries the loop above writes nothing, so room for the count must be made before the
  // copy.
  if (bytes.size() < 4) bytes.resize(4);
  // Only the first four bytes change; entry 1's date starts right behind them.
  std::memcpy(bytes.data(), &count, sizeof count);
  return bytes;
}

// Logs that do not hold what their count says: neither read nor added to,
// and left as they are, however large the count.
TEST(EmergencyLog, ALogShorterThanItsCountIsDamaged) {
  const auto cut = [](Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
  };
  const auto withEntry2Blank = [](Bytes bytes) {
    // Byte 80 is where entry 2 starts. The size stays 142, so the log is long enough for its count
    // and only the entry's content is gone.
    std::fill(bytes.begin() + 4 * 20, bytes.end(), 0);
    return bytes;
  };
  // A count of n needs 80n - 18 bytes: 62 for one entry, 142 for two, 542 for seven. A cut to 141
  // is therefore one byte short, while 142 just fits. Bytes beyond the need do no harm: three
  // entries under a count of 2 read as entry 2.
  const struct {
    const char* what;
    Bytes log;
    const char* lastName;  // the last entry's name; none when it cannot be read
    bool appendable;       // an entry can be added behind it
  } cases[] = {
      {"one entry, a count of 16777214", logOf(1, 16777214.0F), nullptr, false},
      {"two entries, a count of 7", logOf(2, 7.0F), nullptr, false},
      {"a count alone", logOf(0, 1.0F), nullptr, false},
      {"the last entry cut inside its prefix's length", cut(logOf(2, 2.0F), 141), nullptr, false},
      {"the last entry ending with its prefix's length", cut(logOf(2, 2.0F), 142), "TMir 2.TMF",
       true},
      {"the first entry ending with its prefix's length", logOf(1, 1.0F), "TMir 1.TMF", true},
      {"a count below its entries", logOf(3, 2.0F), "TMir 2.TMF", true},
      {"the last entry all zeros", withEntry2Blank(logOf(2, 2.0F)), nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const std::string path = emergencyLogPath(dir.path());
    testing::writeBytes(path, c.log);
    if (c.lastName != nullptr) {
      EXPECT_EQ(readLastLogEntry(path).logFileName, c.lastName);
    } else {
      EXPECT_EQ(testing::failureOf([&] { readLastLogEntry(path); }), kBadRecordNumber);
    }
    if (c.appendable) {
      // Adding looks at the count and the size, not at the last entry's content, so a blank entry
      // 2 does not prevent it. After a count of 2 the new entry starts at byte 160, over the old
      // entry 3 if there is one.
      EXPECT_GT(appendLogEntry(path, entry(9)), 0);
      EXPECT_EQ(readLastLogEntry(path), entry(9));
    } else {
      EXPECT_EQ(testing::failureOf([&] { appendLogEntry(path, entry(9)); }), kBadRecordNumber);
      // A refusal must come before the first write, or the damaged log would be changed.
      EXPECT_EQ(fileBytes(path), c.log);
    }
  }
}

TEST(EmergencyLog, ANameTooLongForItsRecordIsRefused) {
  testing::TempDir dir;
  LogEntry longName = entry(1);
  // 19 characters and the two-byte length make 21 bytes, one more than a record holds; 18 would
  // fit.
  longName.logFileName = std::string(19, 'x');
  EXPECT_EQ(testing::failureOf([&] { appendLogEntry(emergencyLogPath(dir.path()), longName); }),
            kBadRecordLength);
}

}  // namespace
}  // namespace tallimor
