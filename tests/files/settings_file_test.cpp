// The settings file: each write touching only its records, a missing file
// read as all off, and stored divide counts that mean divides off.
#include "files/settings_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "console/failure.h"
#include "files/record_file.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::TempDir;

// Each test gets a fresh temporary directory, so the settings file is missing until the test or
// the code it calls creates it.
class SettingsFile : public ::testing::Test {
 protected:
  // Looked up anew on each call, since the answer depends on the directory: line.dll while neither
  // name is there, LINE.DLL once that file exists.
  std::string path() const { return settingsFilePath(dir_.path()); }

  // Stores raw singles into records, as another tool might have.
  void store(std::initializer_list<std::pair<int, float>> records) {
    // Opening for writing keeps the bytes already there, so a second store changes only the
    // records it names.
    RandomAccessFile file(path(), kSettingsRecordLength, RecordAccess::Write);
    for (const auto& [record, value] : records) file.writeSingle(record, value);
  }

  TempDir dir_;
};

TEST_F(SettingsFile, LivesInTheStartDirectoryUnderAnyCase) {
  EXPECT_EQ(path(), dir_.file("line.dll"));
  testing::writeBytes(dir_.file("LINE.DLL"), {});
  EXPECT_EQ(path(), dir_.file("LINE.DLL"));
}

TEST_F(SettingsFile, MissingFileReadsAllOffAndIsLeftEmpty) {
  const DivideSettings settings = readDivideSettings(path());
  EXPECT_EQ(settings.divideCount, 0);
  EXPECT_FALSE(settings.autoStatisticsOn());
  // file_size throws when the file is missing, so this line also proves that the read created it.
  EXPECT_EQ(std::filesystem::file_size(path()), 0U);
  EXPECT_EQ(readAutoStatistics(dir_.file("other.dll")), 0.0F);
  EXPECT_TRUE(std::filesystem::exists(dir_.file("other.dll")));
}

TEST_F(SettingsFile, EachWriteTouchesOnlyItsRecords) {
  // Divides off into a missing file: record 1 alone, four bytes.
  writeDivides(path(), 0, {});
  EXPECT_EQ(fileBytes(path()), Bytes(4, 0));

  // Auto statistics on into a missing file: record 2 behind a zero gap.
  std::filesystem::remove(path());
  writeAutoStatistics(path(), true);
  // Record 2 begins at byte 128 and its single takes four bytes, 132 in all. 1.0F is 0x3F800000,
  // stored low byte first, so only bytes 130 and 131 are not zero.
  Bytes expected(132, 0);
  expected[130] = 0x80;
  expected[131] = 0x3F;
  EXPECT_EQ(fileBytes(path()), expected);
  const DivideSettings settings = readDivideSettings(path());
  EXPECT_EQ(settings.divideCount, 0);
  EXPECT_TRUE(settings.autoStatisticsOn());
}

// Threshold i lies in record i + 2. Five thresholds fill records 3 to 7; the write of three then
// replaces the count and records 3 to 5 without shortening the file, so 60 stays in record 6.
TEST_F(SettingsFile, ShorterSettingLeavesOldThresholdsUnread) {
  writeAutoStatistics(path(), true);
  writeDivides(path(), 5, {0, 90, 80, 70, 60, 50});
  writeDivides(path(), 3, {0, 9, 8, 7});
  EXPECT_EQ(std::filesystem::file_size(path()), 6 * 128U + 4);  // record 7 still ends it

  DivideThresholds thresholds;
  // A value no threshold here has, to tell the entries the read set from those it left alone.
  thresholds.fill(-1);
  EXPECT_EQ(readDivides(path(), thresholds), 3);
  EXPECT_EQ(thresholds[1], 9);
  EXPECT_EQ(thresholds[3], 7);
  EXPECT_EQ(thresholds[4], -1);  // entries past the count are left alone
  EXPECT_EQ(thresholds[0], -1);

  RandomAccessFile file(path(), kSettingsRecordLength, RecordAccess::Read);
  EXPECT_EQ(file.readSingle(6), 60);  // the old fourth threshold, unseen
  EXPECT_EQ(file.readSingle(2), 1);   // auto statistics untouched
}

TEST_F(SettingsFile, AnythingButAWholeCountFrom0To20MeansDividesOff) {
  const float counts[] = {2.5F,
                          -1,
                          21,
                          1E9F,
                          -0.5F,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (const float count : counts) {
    SCOPED_TRACE(count);
    // Usable thresholds lie behind each bad count, so a zero in thresholds[1] shows that they were
    // not copied.
    store({{1, count}, {3, 90}, {4, 80}, {5, 70}});
    DivideThresholds thresholds{};
    EXPECT_EQ(readDivides(path(), thresholds), 0);
    EXPECT_EQ(thresholds[1], 0);
    EXPECT_EQ(readDivideSettings(path()).divideCount, 0);
  }

  DivideThresholds all{};
  for (int i = 1; i <= 20; ++i) all[static_cast<std::size_t>(i)] = static_cast<float>(100 - i);
  writeDivides(path(), 20, all);
  DivideThresholds thresholds{};
  EXPECT_EQ(readDivides(path(), thresholds), 20);
  EXPECT_EQ(thresholds, all);
}

TEST_F(SettingsFile, OnlyExactlyOneIsAutoStatisticsOn) {
  // 0.99999994F is the largest single below 1, so the comparison allows no rounding.
  for (const auto& [stored, on] : {std::pair{1.0F, true}, {2.0F, false}, {0.99999994F, false}}) {
    store({{2, stored}});
    EXPECT_EQ(readDivideSettings(path()).autoStatisticsOn(), on) << stored;
    EXPECT_EQ(readAutoStatistics(path()), stored);
  }
}

TEST_F(SettingsFile, CountBeyond20IsRefusedBeforeTheFileIsTouched) {
  try {
    writeDivides(path(), 21, {});
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kIllegalFunctionCall);
  }
  // The directory began empty, so a file here would mean it was opened before the count was
  // checked.
  EXPECT_FALSE(std::filesystem::exists(path()));
}

}  // namespace
}  // namespace tallimor
