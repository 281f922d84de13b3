// The data file: golden layouts, values back bit for bit, short files,
// refused counts, and a replacement that never loses the old file.
#include "files/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "console/failure.h"
#include "support/failure_of.h"
#include "support/non_regular_files.h"
#include "support/os_calls_guard.h"
#include "support/sample_lists.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support/unnamed_file_open.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::namesIn;
using testing::OsCallsGuard;
using testing::TempDir;
using testing::writeBytes;

// A list as New leaves it, header included.
std::unique_ptr<ListRecord> newList() {
  // make_unique value-initializes the record, so a new list starts with a count of 0 and no
  // result. Only the header text has to be set.
  auto list = std::make_unique<ListRecord>();
  std::strcpy(list->fileHeaderText.data(), kFileHeader);
  return list;
}

// Three values with a result over four bands.
std::unique_ptr<ListRecord> threeValuesWithBands() {
  // The golden test below spells out the contents: the values 12.5, -1 and 2, sum 13.5, average
  // 4.5, one value above and two below, and the band counts 1, 0, 1 and 1.
  auto list = newList();
  testing::makeThreeValuesWithBands(*list);
  return list;
}

// The bytes of a record file holding exactly the given fields.
class GoldenFile {
 public:
  // All bytes start as 0, so a comparison with this image also checks that the gaps between a
  // field and the next record are zeros.
  explicit GoldenFile(std::size_t length) : bytes_(length, 0) {}
  // Puts bytes at the start of record r of 128 bytes.
  GoldenFile& at(std::size_t record, const Bytes& field) {
    // Records are numbered from 1, so record 3 starts at byte 256. The field must end within the
    // length given to the constructor, as the copy does not check it.
    std::copy(field.begin(), field.end(),
              bytes_.begin() + static_cast<std::ptrdiff_t>((record - 1) * 128));
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Record 1 as every saved data file begins.
const Bytes kHeaderField = {21,  0,   'K', 'V', 'B', ' ', 'V', 'R', 'N', 'K', ' ', 'P',
                            'R', 'O', 'G', 'R', 'A', 'M', ' ', 'F', 'I', 'L', 'E'};

using testing::failureOf;

// Each test gets its own directory and one file name in it. write and read open the file anew and
// close it again, so a value that comes back has been through the disk.
class DataFile : public ::testing::Test {
 protected:
  std::string path() const { return dir_.file("MARKS.tmf"); }

  void write(const ListRecord& list) {
    RandomAccessFile file(path(), kDataRecordLength, RecordAccess::Write);
    writeDataFile(file, list);
    file.close();
  }
  void read(ListRecord& list) {
    RandomAccessFile file(path(), kDataRecordLength, RecordAccess::Read);
    readDataFile(file, list);
    file.close();
  }

  TempDir dir_;
};

TEST_F(DataFile, EmptyListIs258Bytes) {
  write(*newList());
  EXPECT_EQ(fileBytes(path()), GoldenFile(258).at(1, kHeaderField).bytes());

  // The list is given a count and a flag that differ from the file, so the zeros checked
  // afterwards must have come from reading.
  auto list = newList();
  list->dataCount = 5;
  list->result.resultValid = 1;
  read(*list);
  EXPECT_EQ(list->dataCount, 0);
  EXPECT_EQ(list->result.resultValid, 0);
}

// For n values and b bands the records are the header, the count, n values, the flag at n + 3,
// sum, average, above, below, the band count at n + 8, and then b bands. With n = 3 and b = 4 the
// last is record 15, which starts at 14 * 128 = 1792 and holds 2 bytes, giving 1794. Numbers are
// stored with the low byte first.
TEST_F(DataFile, ThreeValuesWithFourBandsIs1794Bytes) {
  write(*threeValuesWithBands());
  const Bytes expected = GoldenFile(1794)
                             .at(1, kHeaderField)
                             .at(2, {3, 0})
                             .at(3, {0x00, 0x00, 0x48, 0x41})  // 12.5
                             .at(4, {0x00, 0x00, 0x80, 0xBF})  // -1
                             .at(5, {0x00, 0x00, 0x00, 0x40})  // 2
                             .at(6, {1, 0})
                             .at(7, {0x00, 0x00, 0x58, 0x41})  // 13.5
                             .at(8, {0x00, 0x00, 0x90, 0x40})  // 4.5
                             .at(9, {1, 0})
                             .at(10, {2, 0})
                             .at(11, {4, 0})
                             .at(12, {1, 0})
                             .at(13, {0, 0})
                             .at(14, {1, 0})
                             .at(15, {1, 0})
                             .bytes();
  EXPECT_EQ(fileBytes(path()), expected);
}

// The values include a negative zero, numbers too small for full precision and the lowest single,
// which a conversion through text or an added rounding step could change.
TEST_F(DataFile, ListAndResultComeBackBitForBit) {
  auto written = newList();
  const float values[] = {
      12.5F,      -3.75F,        -0.0F,  std::numeric_limits<float>::denorm_min(),
      -1.4E-44F,  1.234568E+07F, 1E-08F, -3.402823E+38F,
      0.3333333F, 1E+38F,
  };
  written->dataCount = static_cast<std::int16_t>(std::size(values));
  // Values start at index 1 in DataList, so the copy skips element 0.
  std::copy(std::begin(values), std::end(values), written->DataList.begin() + 1);
  written->result.resultValid = 1;
  written->result.resultSum = -7.000001E+20F;
  written->result.resultAverage = std::numeric_limits<float>::denorm_min();
  written->result.resultAboveCount = 32767;
  written->result.resultBelowCount = -32768;
  written->result.resultDivideCount = kMaxBands;
  // The counts start at -900, pass 0 at k = 10 and go on above it, so negative, zero and positive
  // counts are all stored, each different from its neighbours.
  for (int k = 1; k <= kMaxBands; ++k)
    written->result.bandCounts[static_cast<std::size_t>(k)] =
        static_cast<std::int16_t>(k * 100 - 1000);
  write(*written);

  auto got = std::make_unique<ListRecord>();
  read(*got);
  // This has to stop the test on a mismatch, because the loop below takes its bound from the count
  // that was read.
  ASSERT_EQ(got->dataCount, written->dataCount);
  for (int i = 1; i <= got->dataCount; ++i) {
    // The bits are compared because == holds -0.0 and 0.0 equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got->DataList[static_cast<std::size_t>(i)]),
              std::bit_cast<std::uint32_t>(written->DataList[static_cast<std::size_t>(i)]))
        << "value " << i;
  }
  EXPECT_EQ(got->result.resultValid, 1);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got->result.resultSum),
            std::bit_cast<std::uint32_t>(written->result.resultSum));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got->result.resultAverage),
            std::bit_cast<std::uint32_t>(written->result.resultAverage));
  EXPECT_EQ(got->result.resultAboveCount, 32767);
  EXPECT_EQ(got->result.resultBelowCount, -32768);
  EXPECT_EQ(got->result.resultDivideCount, kMaxBands);
  EXPECT_EQ(got->result.bandCounts, written->result.bandCounts);
}

// The capacity is 10000 values, so the flag is record 10003 and the file has 10002 * 128 + 2 =
// 1280258 bytes. Eighths are exact in a single, so the last value must be 10000 / 8 = 1250 with no
// tolerance.
TEST_F(DataFile, FullListWithoutResultEndsWithResultValid) {
  auto written = newList();
  written->dataCount = kListCapacity;
  for (int i = 1; i <= kListCapacity; ++i)
    written->DataList[static_cast<std::size_t>(i)] = static_cast<float>(i) / 8;
  written->result.resultSum = 99;  // held but not valid: not written
  write(*written);
  EXPECT_EQ(std::filesystem::file_size(path()), (kListCapacity + 2) * 128U + 2);

  auto got = std::make_unique<ListRecord>();
  // These two marks must survive the read, which shows that a file without a result leaves the
  // result fields of the list alone.
  got->result.resultSum = 5;
  got->result.bandCounts[1] = 6;
  read(*got);
  EXPECT_EQ(got->dataCount, kListCapacity);
  EXPECT_EQ(got->DataList[kListCapacity], 1250.0F);
  EXPECT_EQ(got->result.resultValid, 0);
  EXPECT_EQ(got->result.resultSum, 5);  // without a result the result fields are not read
  EXPECT_EQ(got->result.bandCounts[1], 6);
}

TEST_F(DataFile, AResultFlagOtherThanOneHoldsNoResult) {
  // Only a flag of exactly 1 has a result behind it, on writing and on
  // reading; any other value is kept as it is.
  const struct {
    // field is the flag as two bytes, low byte first. 256 and -32768 have a low byte of 0, so code
    // that looked at a single byte would take them for a flag of 0.
    std::int16_t flag;
    Bytes field;
  } flags[] = {{2, {2, 0}}, {-1, {0xFF, 0xFF}}, {256, {0, 1}}, {-32768, {0, 0x80}}};
  for (const auto& f : flags) {
    SCOPED_TRACE("flag " + std::to_string(f.flag));
    // Written: the flag ends the file, and a band count no list can hold
    // is not looked at.
    auto written = threeValuesWithBands();
    written->result.resultValid = f.flag;
    // With a flag of 1 this count would make the writer fail, so a write that succeeds shows that
    // the count is checked only when a result is to be written.
    written->result.resultDivideCount = kMaxBands + 5;
    // The file left by the round before has 11 records, more than the 6 written now, so it is
    // removed to keep its tail out of the comparison.
    std::filesystem::remove(path());
    write(*written);
    const Bytes expected = GoldenFile(5 * 128 + 2)
                               .at(1, kHeaderField)
                               .at(2, {3, 0})
                               .at(3, {0x00, 0x00, 0x48, 0x41})
                               .at(4, {0x00, 0x00, 0x80, 0xBF})
                               .at(5, {0x00, 0x00, 0x00, 0x40})
                               .at(6, f.field)
                               .bytes();
    EXPECT_EQ(fileBytes(path()), expected);
    // The image built in memory has to match the written file byte for byte, as later tests use it
    // for the expected contents.
    EXPECT_EQ(dataFileBytes(*written), std::string(expected.begin(), expected.end()));

    // Read: records behind the flag, as another tool may leave them, are
    // not taken, nor is a band count there that no list can hold refused.
    GoldenFile file(10 * 128 + 2);
    // With n = 1 the flag is record 4, so records 5 to 11 stand where sum, average, above, below,
    // band count and two bands would be. The 99 in record 9 would be refused if the flag were 1.
    file.at(1, kHeaderField).at(2, {1, 0}).at(3, {0, 0, 0x48, 0x41}).at(4, f.field);
    file.at(5, {0, 0, 0x80, 0x3F}).at(6, {0, 0, 0x80, 0x3F}).at(7, {1, 0}).at(8, {0, 0});
    file.at(9, {99, 0}).at(10, {1, 0}).at(11, {0, 0});
    writeBytes(path(), file.bytes());
    auto list = threeValuesWithBands();
    const auto before = std::make_unique<ListRecord>(*list);
    read(*list);
    EXPECT_EQ(list->dataCount, 1);
    EXPECT_EQ(list->DataList[1], 12.5F);
    EXPECT_EQ(list->result.resultValid, f.flag);
    EXPECT_EQ(list->result.resultSum, before->result.resultSum);
    EXPECT_EQ(list->result.resultAverage, before->result.resultAverage);
    EXPECT_EQ(list->result.resultAboveCount, before->result.resultAboveCount);
    EXPECT_EQ(list->result.resultBelowCount, before->result.resultBelowCount);
    EXPECT_EQ(list->result.resultDivideCount, before->result.resultDivideCount);
    EXPECT_EQ(list->result.bandCounts, before->result.bandCounts);
  }
}

TEST_F(DataFile, FileThatEndsEarlyReadsAsZeros) {
  // A file of zero bytes is read as an empty list and is not refused, which fits the empty file
  // left behind when a name has just been created.
  writeBytes(path(), {});
  auto list = newList();
  read(*list);
  EXPECT_EQ(list->dataCount, 0);
  EXPECT_EQ(list->result.resultValid, 0);

  // Cut inside value 2: value 1 stays, value 2 keeps its low half, value 3
  // and the result flag read 0.
  auto written = threeValuesWithBands();
  // The two halves of this value differ: it is stored as 01 00 80 3F. Value 2 is record 4 and
  // starts at byte 384, so cutting the file at 386 keeps 01 00, and with zeros for the rest the
  // bits read 0x00000001.
  written->DataList[2] = std::bit_cast<float>(0x3F800001U);
  write(*written);
  std::filesystem::resize_file(path(), 3 * 128 + 2);
  list = newList();
  // The 7 shows that a value past the end of the file is stored as 0 and not just left as it was.
  list->DataList[3] = 7;
  read(*list);
  EXPECT_EQ(list->dataCount, 3);
  EXPECT_EQ(list->DataList[1], 12.5F);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(list->DataList[2]), 0x00000001U);
  EXPECT_EQ(list->DataList[3], 0.0F);
  EXPECT_EQ(list->result.resultValid, 0);
}

// Both counts serve as loop bounds over fixed arrays, so a count below 0 or above the capacity
// must be refused. To leave the list untouched, the reader has to check the band count, which
// stands near the end of the file, before it stores the first value.
TEST_F(DataFile, CountsBeyondTheCapacitiesAreRefusedWithNothingStored) {
  const struct {
    const char* what;
    Bytes countField;
    Bytes divideField;  // record n + 8 of a list of n = 1 with a result
  } cases[] = {
      {"count 20000", {0x20, 0x4E}, {}},  {"count -1", {0xFF, 0xFF}, {}},
      {"count 10001", {0x11, 0x27}, {}},  {"22 bands", {1, 0}, {22, 0}},
      {"-1 bands", {1, 0}, {0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GoldenFile file(10 * 128);
    // The flag in record 4 is 1, so that the band count in record 9 is looked at. 20000 is 0x4E20
    // and is written as 20 4E; 10001 is 11 27, just one above the capacity.
    file.at(1, kHeaderField).at(2, c.countField).at(3, {0, 0, 0x48, 0x41}).at(4, {1, 0});
    if (!c.divideField.empty()) file.at(9, c.divideField);
    writeBytes(path(), file.bytes());

    auto list = threeValuesWithBands();
    // The flag starts at 0 while the file holds 1, so a reader that stored the flag before
    // refusing would be caught by the comparison of the whole record.
    list->result.resultValid = 0;
    const auto before = std::make_unique<ListRecord>(*list);
    EXPECT_EQ(failureOf([&] { read(*list); }), kUnusableDataFile);
    EXPECT_EQ(std::memcmp(list.get(), before.get(), sizeof(ListRecord)), 0);
  }
}

// The writer checks the same limits as the reader but fails with another code: here the list in
// memory is wrong, not a file. The band count is looked at because this list has a valid result.
TEST_F(DataFile, WriterRefusesAListBeyondItsCapacities) {
  auto list = newList();
  list->dataCount = kListCapacity + 1;
  EXPECT_EQ(failureOf([&] { write(*list); }), kIllegalFunctionCall);
  list = threeValuesWithBands();
  list->result.resultDivideCount = kMaxBands + 1;
  EXPECT_EQ(failureOf([&] { write(*list); }), kIllegalFunctionCall);
}

TEST_F(DataFile, ReplacementGivesTheBytesOfAFreshWrite) {
  write(*threeValuesWithBands());
  const Bytes fresh = fileBytes(path());
  // An older, longer file with other bytes and its own permission bits.
  auto longer = newList();
  // Forty values without a result take 42 * 128 + 2 = 5378 bytes against the 1794 of the new file,
  // so a tail left behind would show.
  longer->dataCount = 40;
  for (int i = 1; i <= 40; ++i) longer->DataList[static_cast<std::size_t>(i)] = 3.0F;
  write(*longer);
  // The mode is set by hand so that the check below can tell bits taken over from the old file
  // from those a new file would get.
  chmod(path().c_str(), 0640);

  replaceDataFile(path(), *threeValuesWithBands());
  EXPECT_EQ(fileBytes(path()), fresh);
  EXPECT_EQ(std::filesystem::status(path()).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});

  // A missing file is simply written.
  replaceDataFile(dir_.file("NEW.tmf"), *threeValuesWithBands());
  EXPECT_EQ(fileBytes(dir_.file("NEW.tmf")), fresh);
}

// The replacement has to follow the link and put the new file where it leads. A rename onto the
// link's own name would turn the link into a plain file and leave the real one with the old list.
TEST_F(DataFile, ReplacementThroughALinkKeepsTheLink) {
  std::filesystem::create_directory(dir_.file("real"));
  write(*newList());
  std::filesystem::rename(path(), dir_.file("real/MARKS.tmf"));
  std::filesystem::create_symlink("real/MARKS.tmf", path());
  replaceDataFile(path(), *threeValuesWithBands());
  EXPECT_TRUE(std::filesystem::is_symlink(path()));
  EXPECT_EQ(std::filesystem::file_size(dir_.file("real/MARKS.tmf")), 1794U);

  // A link that leads nowhere is no file to replace, and nothing is made
  // where it leads.
  std::filesystem::create_symlink("real/LOST.tmf", dir_.file("LOST.tmf"));
  EXPECT_EQ(failureOf([&] { replaceDataFile(dir_.file("LOST.tmf"), *newList()); }),
            kPathFileAccessError);
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("LOST.tmf")));
  EXPECT_EQ(namesIn(dir_.file("real")), std::vector<std::string>{"MARKS.tmf"});
}

// Failures made on demand inside the replacement.
std::int64_t bytesUntilFull = 0;
// The replaced calls are plain functions that capture nothing, so what they count is kept at
// namespace level and has to be set again before use.
int closeCalls = 0;

// Writes part of the buffer when the room runs short and fails on the next call, as a disk that
// fills up does. With 200 bytes left, a write of 500 returns 200 and the following one fails with
// ENOSPC. The caller therefore has to go on after a short write and must not take it for success.
ssize_t fillingPwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  if (bytesUntilFull <= 0) {
    errno = ENOSPC;
    return -1;
  }
  const auto part = std::min<std::size_t>(size, static_cast<std::size_t>(bytesUntilFull));
  bytesUntilFull -= static_cast<std::int64_t>(part);
  return ::pwrite(fd, buffer, part, offset);
}

// Each case breaks another step of the replacement: writing, flushing, closing or renaming. In
// each the failure must reach the caller, the old bytes must stay, and the temporary file must be
// gone.
TEST_F(DataFile, FailedReplacementLeavesTheOldFileWhole) {
  write(*threeValuesWithBands());
  const Bytes old = fileBytes(path());
  auto bigger = newList();
  bigger->dataCount = 100;

  const struct {
    const char* what;
    void (*inject)();
    int code;
  } cases[] = {
      {"disk full half-way",
       [] {
         bytesUntilFull = 200;  // the header, the count and some of the values
         osCalls().pwrite = fillingPwrite;
       },
       kDiskFull},
      {"flush fails",
       [] {
         osCalls().fsync = [](int) {
           errno = EIO;
           return -1;
         };
       },
       kDeviceIoError},
      {"rename fails",
       [] {
         osCalls().rename = [](const char*, const char*) {
           errno = EACCES;
           return -1;
         };
       },
       kPermissionDenied},
      {"closing the new file fails",
       [] {
         closeCalls = 0;
         // The descriptor is really closed before the failure is reported, so the test leaks none.
         // The case relies on the order of closes inside replaceDataFile: one more or one fewer
         // before the new file's would make another descriptor fail, and the number here would
         // have to follow.
         osCalls().close = [](int fd) {
           ::close(fd);
           if (++closeCalls != 2) return 0;  // the second close is the new file's
           errno = EIO;
           return -1;
         };
       },
       kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The guard ends before the checks, so they read the file and the directory through the real
      // calls.
      OsCallsGuard guard;
      c.inject();
      EXPECT_EQ(failureOf([&] { replaceDataFile(path(), *bigger); }), c.code);
    }
    EXPECT_EQ(fileBytes(path()), old);
    EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});
  }
}

// By the time the directory is flushed the new file already has its name. Reporting a failure then
// would tell the user that nothing was saved although the new list is on disk.
TEST_F(DataFile, ASaveThatFinishedIsNotReportedFailedOverTheDirectoryFlush) {
  write(*threeValuesWithBands());
  const Bytes fresh = fileBytes(path());
  auto longer = newList();
  longer->dataCount = 40;
  write(*longer);
  {
    OsCallsGuard guard;
    // Only a directory refuses to be flushed.
    osCalls().fsync = [](int fd) {
      // The descriptor is all the replaced call gets, so fstat is used to tell a directory from
      // the data file, whose flush must still work.
      struct stat info {};
      if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
      }
      return ::fsync(fd);
    };
    // failureOf gives 0 when nothing was thrown, so this expects success.
    EXPECT_EQ(failureOf([&] { replaceDataFile(path(), *threeValuesWithBands()); }), 0);
  }
  EXPECT_EQ(fileBytes(path()), fresh);
}

// An open that refuses every new file beside the target, named or not, as a
// directory without write permission does; the target may still be written.
int refusingNewFiles(const char* name, int flags, mode_t mode) {
  // O_EXCL marks the creation of a named temporary file, and the second test catches one without a
  // name. Opening a file that exists passes on to the real call, which leaves the way of writing
  // in place open.
  if ((flags & O_EXCL) != 0 || testing::makesUnnamedFile(flags)) {
    errno = EACCES;
    return -1;
  }
  return ::open(name, flags, mode);
}

TEST_F(DataFile, ADirectoryThatTakesNoNewFileGetsTheFileWrittenInPlace) {
  write(*threeValuesWithBands());
  const Bytes fresh = fileBytes(path());
  // The file in place is longer than the new list, so writing over it is not enough: it also has
  // to be cut to the new length.
  auto longer = newList();
  longer->dataCount = 40;
  write(*longer);
  {
    OsCallsGuard guard;
    // A new file beside the target is refused, as in a directory without
    // write permission; the target itself may still be written.
    osCalls().open = refusingNewFiles;
    EXPECT_EQ(failureOf([&] { replaceDataFile(path(), *threeValuesWithBands()); }), 0);
  }
  EXPECT_EQ(fileBytes(path()), fresh) << "no record of the longer file is left";
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});
}

// The code has to name the path, and the missing directory must not be created along the way.
TEST_F(DataFile, ReplacementInAMissingDirectoryIsPathNotFound) {
  EXPECT_EQ(failureOf([&] { replaceDataFile(dir_.file("none/MARKS.tmf"), *newList()); }),
            kPathNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("none")));
}

}  // namespace
}  // namespace tallimor

namespace tallimor {
namespace {

// The bytes of a fresh data file of the list.
Bytes dataFileImage(const ListRecord& list) {
  const std::string bytes = dataFileBytes(list);
  return {bytes.begin(), bytes.end()};
}

// A list of every value the list can hold.
std::unique_ptr<ListRecord> fullList() {
  auto list = newList();
  list->dataCount = kListCapacity;
  for (int i = 1; i <= kListCapacity; ++i) list->DataList[static_cast<std::size_t>(i)] = 1.5F * i;
  return list;
}

// This needs a real file system of limited size, because a replaced write call could not show
// whether room that was taken is given back.
TEST_F(DataFile, WrittenInPlaceOnAFullDiskTheOldFileStaysWhole) {
  testing::SmallDisk disk(dir_.file("disk"), "256k");
  TALLIMOR_REQUIRE_MOUNTED(disk);
  const std::string target = disk.file("MARKS.tmf");
  // The first file is made while new files are still allowed; the block below then forces each
  // save to write in place.
  replaceDataFile(target, *threeValuesWithBands());
  const Bytes old = fileBytes(target);
  {
    OsCallsGuard guard;
    osCalls().open = refusingNewFiles;
    // The full list needs 1.28 MB, far more than the disk has.
    EXPECT_EQ(failureOf([&] { replaceDataFile(target, *fullList()); }), kDiskFull);
    EXPECT_EQ(fileBytes(target), old);
    // What fits is written, and the disk has its room back for it.
    auto bigger = newList();
    // A hundred values take 13058 bytes, which fit on the disk. This save can fail only if the
    // attempt before it kept the room it had taken.
    bigger->dataCount = 100;
    EXPECT_EQ(failureOf([&] { replaceDataFile(target, *bigger); }), 0);
    EXPECT_EQ(fileBytes(target), dataFileImage(*bigger));
  }
  EXPECT_EQ(namesIn(disk.path()), std::vector<std::string>{"MARKS.tmf"});
}

// A rename would put a plain file in the place of a FIFO or a device, so the target's type has to
// be checked and the save refused.
TEST_F(DataFile, ReplacementNeverReplacesAFifoOrADevice) {
  for (const testing::SpecialFile& special : testing::kSpecialFiles) {
    SCOPED_TRACE(special.what);
    const std::string target = dir_.file(special.what);
    // Making a device node needs root, so a kind that cannot be made is passed over. This is why
    // the count of names at the end depends on the user.
    if (!testing::makeSpecialFile(target, special.type)) continue;
    EXPECT_EQ(failureOf([&] { replaceDataFile(target, *newList()); }), kPathFileAccessError);
    struct stat info {};
    // lstat looks at the name itself, so the check is on what stands there now.
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, special.type);
  }
  EXPECT_EQ(namesIn(dir_.path()).size(), geteuid() == 0 ? 2U : 1U) << "no temporary is left";
}

// The target, swapped for a FIFO while the new file is flushed.
std::string swappedTarget;

TEST_F(DataFile, ARenameNeverLandsOnWhatTookTheFilesPlace) {
  write(*threeValuesWithBands());
  swappedTarget = path();
  {
    OsCallsGuard guard;
    // The flush comes after the target was first looked at and before the rename, so swapping the
    // target here makes that first look out of date. The save has to look again before it renames;
    // otherwise the rename would remove the FIFO.
    osCalls().fsync = [](int fd) {
      ::unlink(swappedTarget.c_str());
      ::mkfifo(swappedTarget.c_str(), 0666);
      return ::fsync(fd);
    };
    EXPECT_EQ(failureOf([&] { replaceDataFile(path(), *newList()); }), kPathFileAccessError);
  }
  EXPECT_EQ(std::filesystem::status(path()).type(), std::filesystem::file_type::fifo);
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});
}

// Tells the parent that the save is under way, then waits to be killed.
int readyPipe = -1;
// The byte tells the parent that the new data is written but not yet in place. The loop is there
// because pause returns whenever a signal has been handled.
int stallingFsync(int) {
  const char ready = 1;
  (void)::write(readyPipe, &ready, 1);
  for (;;) ::pause();
}

TEST_F(DataFile, ASaveKilledHalfWayLeavesNoTemporaryFile) {
  // Where the system can make a file without a name, the kernel drops it when the process dies.
  // Elsewhere a kill does leave a file behind, so the promise tested here does not hold.
  if (!testing::replacementsMakeUnnamedFiles()) {
    GTEST_SKIP() << "a named temporary outlives a kill; the next save removes it (below)";
  }
  write(*threeValuesWithBands());
  const Bytes old = fileBytes(path());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t saver = ::fork();
  ASSERT_GE(saver, 0);
  // The child changes its own copy of the call table, so the parent needs no guard. It leaves
  // through _exit, which keeps it from running the rest of the tests or the parent's cleanup.
  if (saver == 0) {
    readyPipe = ready[1];
    osCalls().fsync = stallingFsync;
    replaceDataFile(path(), *fullList());
    ::_exit(0);
  }
  char byte = 0;
  // The read waits until the child is inside the flush, so the kill falls at the same step each
  // time and needs no delay.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(saver, SIGKILL);
  ::waitpid(saver, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(fileBytes(path()), old);
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});
}

TEST_F(DataFile, TheNextSaveRemovesTemporariesOfProcessesThatNoLongerRun) {
  // A child that has ended and been waited for gives a process number that no longer belongs to a
  // running process.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // A temporary file is named with a dot, the target's name, ".~", the process number, a hyphen
  // and a counter. The sweep may remove a file only when the whole pattern fits and that process
  // has ended.
  const std::string stale = ".MARKS.tmf.~" + std::to_string(gone) + "-0";
  const std::string running = ".OTHER.tmf.~" + std::to_string(getppid()) + "-3";
  // Each name misses one condition: no process number, no counter, a process that still runs (the
  // parent of this test), and no leading dot.
  const std::vector<std::string> kept = {".MARKS.tmf.~notes", ".OTHER.tmf.~" + std::to_string(gone),
                                         running, "x.~" + std::to_string(gone) + "-1"};
  writeBytes(dir_.file(stale), Bytes(1000, 7));
  for (const std::string& name : kept) writeBytes(dir_.file(name), {1});
  std::filesystem::create_directory(dir_.file(".DIR.tmf.~" + std::to_string(gone) + "-0"));

  replaceDataFile(path(), *newList());
  std::vector<std::string> expected = kept;
  expected.push_back(".DIR.tmf.~" + std::to_string(gone) + "-0");  // only files are removed
  expected.push_back("MARKS.tmf");
  // The names are sorted because the comparison goes by position and they were added in no
  // particular order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(dir_.path()), expected);
}

}  // namespace
}  // namespace tallimor
