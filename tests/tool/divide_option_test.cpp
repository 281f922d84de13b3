// The divides of a sum: --divides as typed, and a settings file read as the
// program reads it.
#include "tool/divide_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "files/record_file.h"
#include "support/temp_dir.h"
#include "tool/tool_error.h"

namespace tallimor {
namespace {

using testing::TempDir;

// The thresholds 1 to count of the divides.
std::vector<float> thresholdsOf(const Divides& divides) {
  // Slot 0 of the thresholds holds no divide, so threshold n sits at index n: a count of 3 copies
  // indexes 1 to 3, and a count of 0 gives an empty list.
  return std::vector<float>(divides.thresholds.begin() + 1,
                            divides.thresholds.begin() + 1 + divides.count);
}

// Blanks around a threshold are accepted, and so are equal neighbours, since the order is high to
// low and not strictly falling. The last case has 20 thresholds, the most that are taken. The
// floats can be compared exactly because each of these values has an exact single-precision form.
TEST(ParseDivides, HighToLowListsOfOneToTwenty) {
  const struct {
    std::string text;
    std::vector<float> thresholds;
  } cases[] = {
      {"90,80,60", {90, 80, 60}},
      {" 90 , 80 ", {90, 80}},
      {"90,90,50", {90, 90, 50}},
      {"5", {5}},
      {"-1,-2.5e1", {-1, -25}},
      {"20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1",
       {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Divides divides = parseDivides(c.text);
    EXPECT_EQ(thresholdsOf(divides), c.thresholds);
  }
}

// Each text has one fault, so its message is certain. The 21 thresholds do fall from high to low,
// which leaves their number as the only thing wrong. In "90,80,85" the 85 is below the first
// threshold but above its neighbour 80, so a comparison with the first alone would miss it. "90
// 80" shows that a blank does not separate thresholds.
TEST(ParseDivides, RefusalsAreUsageErrorsSayingWhatIsWrong) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "--divides: an empty threshold in \"\""},
      {"90,,80", "--divides: an empty threshold in \"90,,80\""},
      {"90,", "--divides: an empty threshold in \"90,\""},
      {"21,20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1",
       "--divides: more than 20 thresholds"},
      {"90,abc", "--divides: \"abc\" is not a number"},
      {"90 80", "--divides: \"90 80\" is not a number"},
      {"1e39", "--divides: 1e39 is beyond the single-precision range"},
      {"80,85",
       "--divides: 85 is greater than the threshold before it: give them from high to low"},
      {"90,80,85",
       "--divides: 85 is greater than the threshold before it: give them from high to low"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseDivides(c.text);
      // Reached only when nothing was thrown. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.message, c.message);
      EXPECT_EQ(error.status, kToolUsageError);
    }
  }
}

// Blanks around a name are dropped but those inside it stay, as in "sehr gut". Three thresholds
// cut the range into four bands, hence four names for 90,80,60.
TEST(Grades, OneNameABandHighestFirst) {
  EXPECT_EQ(parseGrades("A,B,C"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(parseGrades(" sehr gut , gut,\xC3\x9C "),
            (std::vector<std::string>{"sehr gut", "gut", "\xC3\x9C"}));
  Divides divides = parseDivides("90,80,60");
  nameBands(divides, parseGrades("A,B,C,D"));
  EXPECT_EQ(divides.grades, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(Grades, RefusalsAreUsageErrorsSayingWhatIsWrong) {
  std::string many;
  // Builds "0,1,...,21": 22 different names, one more than the 21 bands that 20 thresholds make.
  // As no name repeats, the refusal of duplicates cannot come first.
  for (int i = 0; i < 22; ++i) many += (i > 0 ? "," : "") + std::to_string(i);
  // The escape character of the fifth case and the lone byte 0xDC of the sixth come back as "?",
  // so a message never carries the raw byte to a terminal. 0xDC opens a two-byte UTF-8 sequence
  // that nothing completes.
  const struct {
    std::string names;
    std::string divides;  // empty: none
    std::string message;
  } cases[] = {
      {"", "90", "--grades: an empty name in \"\""},
      {"A,,B", "90", "--grades: an empty name in \"A,,B\""},
      {"A,B,", "90", "--grades: an empty name in \"A,B,\""},
      {"A,A", "90", "--grades: \"A\" is given twice"},
      {"A,\x1B[2J", "90",
       "--grades: the name \"?[2J\" holds a control character or a byte that is no UTF-8"},
      {"A,\xDC", "90",
       "--grades: the name \"?\" holds a control character or a byte that is no UTF-8"},
      {many, "90", "--grades: more than 21 names"},
      {"A,B,C", "90,80,60",
       "--grades: 3 names for 4 bands (3 thresholds): give one name a band, highest first"},
      {"A,B,C", "90",
       "--grades: 3 names for 2 bands (1 threshold): give one name a band, highest first"},
      {"A,B", "",
       "--grades: there are no bands to name: give --divides, or --settings with divides on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    try {
      // An empty text cannot go through parseDivides, which refuses it as an empty threshold. A
      // default Divides stands for a sum without divides instead.
      Divides divides = c.divides.empty() ? Divides{} : parseDivides(c.divides);
      // parseGrades runs before nameBands is entered, so a fault in the names themselves is
      // reported ahead of a mismatch with the bands: 22 names for one threshold give "more than 21
      // names".
      nameBands(divides, parseGrades(c.names));
      ADD_FAILURE() << "accepted";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.message, c.message);
      EXPECT_EQ(error.status, kToolUsageError);
    }
  }
}

// GoogleTest builds a new fixture for each test, so each starts with its own directory and no
// settings file. In the file, record 1 holds the count and threshold n stands in record n + 2.
class SettingsDivides : public ::testing::Test {
 protected:
  std::string path() const { return dir_.file("line.dll"); }
  // Writes count thresholds from the list.
  void writeSettings(const std::vector<float>& thresholds) {
    // Slot 0 and the slots after the list stay 0. The copy has no bounds check, so a list must fit
    // in the slots from 1 on.
    DivideThresholds stored{};
    std::copy(thresholds.begin(), thresholds.end(), stored.begin() + 1);
    writeDivides(path(), static_cast<int>(thresholds.size()), stored);
  }
  TempDir dir_;
};

TEST_F(SettingsDivides, ReadsOnlyTheThresholdsRecordOneCounts) {
  // The longer list comes first on purpose: the second write leaves its last two thresholds in the
  // file, and reading them would give five divides or a wrong list. The empty list then checks
  // that a count of 0 hides all of them.
  writeSettings({95, 85, 75, 65, 55});
  writeSettings({90, 80, 60});  // records 6 and 7 keep 65 and 55
  EXPECT_EQ(thresholdsOf(dividesFromSettings(path())), (std::vector<float>{90, 80, 60}));
  writeSettings({});
  EXPECT_EQ(dividesFromSettings(path()).count, 0);
}

TEST_F(SettingsDivides, DividesThatWouldGiveUntrueBandsAreRefusedNamingTheRecord) {
  // A NaN compares false with everything, and -inf is indeed lower than 90, so a check of the
  // order alone would accept both. They need the separate refusal as not finite.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    // The index is the record number less one: {3, 0, 10, 90, 50} is a count of 3 with thresholds
    // 10, 90 and 50 in records 3 to 5. The cases with a single record show that a bad count is
    // refused before any threshold is looked for.
    std::vector<float> records;  // from record 1; record 2 is left 0
    std::string message;         // after the path
  } cases[] = {
      {{3, 0, 10, 90, 50},
       ": record 4 (threshold 2) holds 90, greater than threshold 1 (10): thresholds go from "
       "high to low"},
      {{3, 0, 90, 80, 85},
       ": record 5 (threshold 3) holds 85, greater than threshold 2 (80): thresholds go from "
       "high to low"},
      {{2, 0, nan, 50}, ": record 3 (threshold 1) holds nan, not a finite number"},
      {{2, 0, 90, -inf}, ": record 4 (threshold 2) holds -inf, not a finite number"},
      {{21}, ": record 1 (the divide count) holds 21, not a whole number from 0 to 20"},
      {{2.5F}, ": record 1 (the divide count) holds 2.5, not a whole number from 0 to 20"},
      {{-5}, ": record 1 (the divide count) holds -5, not a whole number from 0 to 20"},
      {{1e9F}, ": record 1 (the divide count) holds 1e+09, not a whole number from 0 to 20"},
      {{nan}, ": record 1 (the divide count) holds nan, not a whole number from 0 to 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Starts each case without the records of the one before; removing a file that is not there is
    // no error.
    std::filesystem::remove(path());
    RandomAccessFile file(path(), kSettingsRecordLength, RecordAccess::Write);
    for (std::size_t r = 0; r < c.records.size(); ++r) {
      if (r != 1) file.writeSingle(static_cast<int>(r) + 1, c.records[r]);
    }
    file.close();
    try {
      const Divides divides = dividesFromSettings(path());
      ADD_FAILURE() << "accepted " << divides.count << " divides";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.message, path() + c.message);
      // A fault in the file's contents gives kToolFailed, whereas a fault in a typed option gives
      // kToolUsageError.
      EXPECT_EQ(error.status, kToolFailed);
    }
  }
}

TEST_F(SettingsDivides, EqualNeighboursAndThresholdsBehindTheCountAreNoFault) {
  // Records behind the count may hold anything: the program never reads them.
  RandomAccessFile file(path(), kSettingsRecordLength, RecordAccess::Write);
  // A count of 3 covers records 3 to 5. Records 6 and 7 would be refused if read, one as not
  // finite and the other as greater than the threshold before it. The -0.0 matches the expected 0
  // because the two compare equal.
  for (const auto& [record, value] :
       std::vector<std::pair<int, float>>{{1, 3},
                                          {3, 90},
                                          {4, 90},
                                          {5, -0.0F},
                                          {6, std::numeric_limits<float>::quiet_NaN()},
                                          {7, 1000}}) {
    file.writeSingle(record, value);
  }
  file.close();
  EXPECT_EQ(thresholdsOf(dividesFromSettings(path())), (std::vector<float>{90, 90, 0}));
}

TEST_F(SettingsDivides, AThresholdTheCountNeedsBeyondTheFilesEndIsRefused) {
  // The program writes a record only as far as its field: 3 thresholds end
  // 4 bytes into record 5.
  writeSettings({90, 80, 60});
  ASSERT_EQ(std::filesystem::file_size(path()), 4U * kSettingsRecordLength + 4);
  EXPECT_EQ(thresholdsOf(dividesFromSettings(path())), (std::vector<float>{90, 80, 60}));
  // A count of 3 in a file cut after threshold 1 would read 0 for the others.
  for (const auto size :
       {std::uintmax_t{3} * kSettingsRecordLength, std::uintmax_t{4} * kSettingsRecordLength + 3}) {
    SCOPED_TRACE(size);
    // Written anew for each size, because resize_file fills with zeros when it lengthens a file:
    // after the first cut, growing to the second size would leave threshold 2 as 0 instead of 80.
    writeSettings({90, 80, 60});
    std::filesystem::resize_file(path(), size);
    // The first size ends right after record 3, so record 4 (threshold 2) is the first one
    // missing. The second ends 3 bytes into record 5, one short of a whole single, so threshold 3
    // counts as missing although part of it is there.
    const int missing = size < 4U * kSettingsRecordLength ? 4 : 5;
    try {
      const Divides divides = dividesFromSettings(path());
      ADD_FAILURE() << "accepted " << divides.count << " divides";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.message, path() + ": record " + std::to_string(missing) + " (threshold " +
                                   std::to_string(missing - 2) + ") lies beyond the file's end (" +
                                   std::to_string(size) + " bytes), though record 1 counts 3");
      EXPECT_EQ(error.status, kToolFailed);
    }
  }
}

TEST_F(SettingsDivides, AMissingFileIsAnErrorAndStaysMissing) {
  try {
    dividesFromSettings(path());
    ADD_FAILURE() << "accepted";
  } catch (const ToolError& error) {
    EXPECT_EQ(error.message, path() + ": cannot open the settings file: No such file or directory");
    EXPECT_EQ(error.status, kToolFailed);
  }
  // Reading the settings must not create the file as a side effect of opening it.
  EXPECT_FALSE(std::filesystem::exists(path()));
}

}  // namespace
}  // namespace tallimor
