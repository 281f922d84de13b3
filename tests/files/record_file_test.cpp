// Record files: the bytes of each field kind, zeros beyond the end, opening
// that creates and never shortens, and the failures of bad records and of
// the system.
#include "files/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>

#include "console/failure.h"
#include "support/failure_of.h"
#include "support/non_regular_files.h"
#include "support/os_calls_guard.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::TempDir;
using testing::writeBytes;

using testing::failureOf;

// path() only names a file and creates nothing. Each test gets a fresh fixture and so its own
// directory, which lets the tests use the same name.
class RecordFile : public ::testing::Test {
 protected:
  std::string path() const { return dir_.file("r.dat"); }
  TempDir dir_;
};

TEST_F(RecordFile, FieldsAreLittleEndianFromTheRecordStartWithZeroGaps) {
  RandomAccessFile file(path(), 128, RecordAccess::Write);
  file.writeSingle(1, 12.5F);
  file.writeInteger(2, 3);
  file.writeText(3, "AB");
  file.writeInteger(5, -2);
  EXPECT_EQ(file.length(), 514);  // four records and the two bytes of record 5
  // Writes may still be gathered in memory, so the file is closed before its bytes are compared.
  file.close();

  Bytes expected(514, 0);
  const auto put = [&](std::size_t offset, Bytes bytes) {
    std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(offset));
  };
  // 12.5 is 0x41480000 as a single, stored lowest byte first. Record n starts at (n - 1) * 128, so
  // the fields below lie at 128, 256 and 512; a text carries a two-byte length before its
  // characters.
  put(0, {0x00, 0x00, 0x48, 0x41});
  put(128, {0x03, 0x00});
  put(256, {0x02, 0x00, 'A', 'B'});
  put(512, {0xFE, 0xFF});
  EXPECT_EQ(fileBytes(path()), expected);
}

TEST_F(RecordFile, OpeningCreatesEmptyWhateverTheAccess) {
  for (const RecordAccess access :
       {RecordAccess::Read, RecordAccess::Write, RecordAccess::ReadWrite}) {
    const std::string name = dir_.file("new" + std::to_string(static_cast<int>(access)));
    RandomAccessFile file(name, 128, access);
    EXPECT_EQ(file.length(), 0);
    file.close();
    EXPECT_TRUE(std::filesystem::exists(name));
  }
}

TEST_F(RecordFile, OpeningForWriteKeepsTheOldBytesBehindWhatIsWritten) {
  Bytes old(300);
  // The pattern starts 1, 8, so the two zero bytes written below really change something. 300 is
  // no multiple of 128, which would show a file cut or padded to whole records.
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>(i * 7 + 1);
  writeBytes(path(), old);
  RandomAccessFile file(path(), 128, RecordAccess::Write);
  EXPECT_EQ(file.length(), 300);
  file.writeInteger(1, 0);
  file.close();
  Bytes expected = old;
  expected[0] = expected[1] = 0;
  EXPECT_EQ(fileBytes(path()), expected);
}

TEST_F(RecordFile, BytesBeyondTheEndReadAsZero) {
  {
    // The inner block ends this file's life before the same path is filled with other bytes.
    RandomAccessFile empty(path(), 128, RecordAccess::Read);
    EXPECT_EQ(empty.readInteger(5), 0);
    EXPECT_EQ(empty.readSingle(5), 0.0F);
    EXPECT_EQ(empty.readText(5), "");
  }
  // A file that ends inside a field: the missing bytes count as zeros.
  writeBytes(path(), {0x05, 0x00, 0x48, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 'a',  'b'});
  // With records of 20 bytes, record 2 starts at byte 20: its length says 4, but only two
  // characters follow before the file ends at 24.
  RandomAccessFile file(path(), 20, RecordAccess::Read);
  EXPECT_EQ(file.readInteger(1), 5);
  // Nothing in a record tells its kind: the bytes 05 00 48 00, whose first two were just read as
  // the integer 5, here make one single.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(file.readSingle(1)), 0x00480005U);
  // The explicit length keeps the two zero characters, which would otherwise end the literal after
  // "ab".
  EXPECT_EQ(file.readText(2), std::string("ab\0\0", 4));
}

TEST_F(RecordFile, ValuesComeBackBitForBit) {
  const float singles[] = {
      12.5F,
      -3.25F,
      -0.0F,
      std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min() * 77,
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::max(),
      1.234568E+07F,
      1E-08F,
      -std::numeric_limits<float>::infinity(),
      std::bit_cast<float>(0x7FC12345U),  // a NaN with a payload
  };
  const std::int16_t integers[] = {0, 1, -1, 32767, -32768, 258};
  // 126 characters and the two length bytes fill a 128-byte record exactly. The step 37 is odd, so
  // no byte value repeats; zero is not among them, which is why the last text brings its own.
  std::string allBytes;
  for (int i = 0; i < 126; ++i)
    allBytes += static_cast<char>((i * 37 + 255) & 0xFF);  // 255, 36, ...
  const std::string texts[] = {"", "KVB VRNK PROGRAM FILE", allBytes, std::string("a\0b", 3)};

  RandomAccessFile file(path(), 128, RecordAccess::ReadWrite);
  // One counter runs through all three kinds: singles take records 1 to 11, integers 12 to 17 and
  // texts 18 to 21. The loops that read must keep this order.
  std::int64_t record = 1;
  for (const float v : singles) file.writeSingle(record++, v);
  for (const std::int16_t v : integers) file.writeInteger(record++, v);
  for (const std::string& v : texts) file.writeText(record++, v);

  record = 1;
  for (const float v : singles) {
    // Bits are compared because a NaN never equals itself and -0.0 equals 0.0, so comparing the
    // values would fail on the one and miss a lost sign on the other.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(file.readSingle(record++)),
              std::bit_cast<std::uint32_t>(v));
  }
  for (const std::int16_t v : integers) EXPECT_EQ(file.readInteger(record++), v);
  for (const std::string& v : texts) EXPECT_EQ(file.readText(record++), v);
}

TEST_F(RecordFile, RecordNumbersBelowOneFailWith63AndWriteNothing) {
  RandomAccessFile file(path(), 128, RecordAccess::ReadWrite);
  for (const std::int64_t record : {std::int64_t{0}, std::int64_t{-1}}) {
    EXPECT_EQ(failureOf([&] { file.writeInteger(record, 1); }), kBadRecordNumber);
    EXPECT_EQ(failureOf([&] { file.writeSingle(record, 1); }), kBadRecordNumber);
    EXPECT_EQ(failureOf([&] { file.writeText(record, "x"); }), kBadRecordNumber);
    EXPECT_EQ(failureOf([&] { file.readInteger(record); }), kBadRecordNumber);
    EXPECT_EQ(failureOf([&] { file.readSingle(record); }), kBadRecordNumber);
    EXPECT_EQ(failureOf([&] { file.readText(record); }), kBadRecordNumber);
  }
  // Six refused calls for each of the two bad numbers leave the new file empty.
  EXPECT_EQ(file.length(), 0);
}

TEST_F(RecordFile, TextLongerThanItsRecordFailsWith59) {
  RandomAccessFile file(path(), 128, RecordAccess::ReadWrite);
  file.writeText(1, std::string(126, 'x'));
  EXPECT_EQ(file.length(), 128);
  EXPECT_EQ(failureOf([&] { file.writeText(2, std::string(127, 'x')); }), kBadRecordLength);
  EXPECT_EQ(file.length(), 128);  // nothing of the refused field was written
  file.close();

  // The emergency log's 20-byte records hold at most 18 characters.
  RandomAccessFile log(dir_.file("log"), 20, RecordAccess::ReadWrite);
  log.writeText(1, std::string(18, 'y'));
  EXPECT_EQ(failureOf([&] { log.writeText(2, std::string(19, 'y')); }), kBadRecordLength);
  log.close();

  // A stored length the record cannot hold, also one that looks negative.
  for (const Bytes& stored : {Bytes{0x7F, 0x00}, Bytes{0xFF, 0xFF}}) {
    // 0x7F is 127, one more than the 126 characters that fit. 0xFFFF is 65535 unsigned and -1
    // signed, so a check for too large alone would miss it if the length were taken as signed.
    writeBytes(path(), stored);
    RandomAccessFile damaged(path(), 128, RecordAccess::Read);
    EXPECT_EQ(failureOf([&] { damaged.readText(1); }), kBadRecordLength);
  }
}

TEST_F(RecordFile, AccessModeIsEnforced) {
  RandomAccessFile reading(path(), 128, RecordAccess::Read);
  EXPECT_EQ(failureOf([&] { reading.writeInteger(1, 1); }), kBadFileMode);
  reading.close();
  RandomAccessFile writing(path(), 128, RecordAccess::Write);
  EXPECT_EQ(failureOf([&] { writing.readInteger(1); }), kBadFileMode);
  writing.close();
  // The file was opened for writing only, so this read is wrong in two ways; being closed is
  // reported ahead of the wrong mode.
  EXPECT_EQ(failureOf([&] { writing.readInteger(1); }), kBadFileNameOrNumber);  // closed
}

TEST_F(RecordFile, SystemFailuresCarryTheirCodes) {
  const auto openCode = [](const std::string& name, RecordAccess access) {
    return failureOf([&] { RandomAccessFile file(name, 128, access); });
  };
  // Opening creates a missing file but not its missing directory, so even this fails.
  EXPECT_EQ(openCode(dir_.file("missing/r.dat"), RecordAccess::Read), kPathNotFound);
  EXPECT_EQ(openCode(dir_.path(), RecordAccess::Read), kPathFileAccessError);
  EXPECT_EQ(openCode(dir_.path(), RecordAccess::Write), kPathFileAccessError);
}

TEST_F(RecordFile, AFullDiskIsDiskFull) {
  testing::SmallDisk disk(dir_.file("disk"), "64k");
  TALLIMOR_REQUIRE_MOUNTED(disk);
  RandomAccessFile file(disk.file("r.dat"), 128, RecordAccess::Write);
  const int code = failureOf([&] {
    // Record 2048 would start at 2047 * 128 = 262016, far beyond what a 64k disk can hold.
    for (int record = 1; record <= 2048; ++record) file.writeSingle(record, 1);
    // The writes may all be accepted into memory, so the sync belongs inside the measured call:
    // the failure may first appear there.
    file.sync();
  });
  EXPECT_EQ(code, kDiskFull);
  // The failure has been reported once already, and closing must not report it again.
  EXPECT_EQ(failureOf([&] { file.close(); }), 0);
}

using testing::kSpecialFiles;
using testing::makeSpecialFile;
using testing::SpecialFile;

TEST_F(RecordFile, OnlyARegularFileIsOpenedAndNothingWaits) {
  for (const SpecialFile& special : kSpecialFiles) {
    SCOPED_TRACE(special.what);
    const std::string name = dir_.file(special.what);
    // A kind of node that cannot be made here is passed over, and the others are still tested.
    if (!makeSpecialFile(name, special.type)) continue;
    for (const RecordAccess access :
         {RecordAccess::Read, RecordAccess::Write, RecordAccess::ReadWrite}) {
      EXPECT_EQ(failureOf([&] { RandomAccessFile file(name, 128, access); }), kPathFileAccessError);
    }
    struct stat info {};
    // lstat looks at the node itself and would not follow a link put in its place.
    ASSERT_EQ(::lstat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, special.type) << "the node is left as it was";
  }
  // A link to a FIFO is no regular file either.
  ASSERT_EQ(::mkfifo(dir_.file("fifo").c_str(), 0666), 0);
  // The relative target is resolved from the link's own directory, so it leads to the FIFO made
  // just above.
  std::filesystem::create_symlink("fifo", path());
  EXPECT_EQ(failureOf([&] { RandomAccessFile file(path(), 128, RecordAccess::Read); }),
            kPathFileAccessError);
  // A link that leads nowhere: no file is made where it leads.
  std::filesystem::create_symlink("missing", dir_.file("lost"));
  for (const RecordAccess access :
       {RecordAccess::Read, RecordAccess::Write, RecordAccess::ReadWrite}) {
    EXPECT_EQ(failureOf([&] { RandomAccessFile file(dir_.file("lost"), 128, access); }),
              kPathFileAccessError);
  }
  // A plain open with O_CREAT follows a dangling link and creates its target, so the refusals
  // alone would not prove that nothing was made.
  EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
}

// An open that refuses what the owner's permission bits refuse, as the
// system does for anyone but root: root's tests meet the refusal through the
// seam.
int openAsTheOwner(const char* path, int flags, mode_t mode) {
  struct stat info {};
  // O_RDONLY is zero on Linux and cannot be tested as a bit, so the access mode is masked out and
  // compared whole. O_RDWR then needs both the write and the read permission below.
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  if (::stat(path, &info) == 0) {
    if ((writes && (info.st_mode & S_IWUSR) == 0) ||
        ((flags & O_ACCMODE) != O_WRONLY && (info.st_mode & S_IRUSR) == 0)) {
      errno = EACCES;
      return -1;
    }
  } else if ((flags & O_CREAT) != 0) {
    // Creating a file changes its directory, so for a name that does not exist yet the parent's
    // write bit decides.
    const std::string parent = std::filesystem::path(path).parent_path().string();
    if (::stat(parent.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) {
      errno = EACCES;
      return -1;
    }
  }
  return ::open(path, flags, mode);
}

TEST_F(RecordFile, ReadOnlyFilesAndDirectoriesAreDenied) {
  const auto openCode = [](const std::string& name, RecordAccess access) {
    return failureOf([&] { RandomAccessFile file(name, 128, access); });
  };
  testing::OsCallsGuard guard;
  if (geteuid() == 0) osCalls().open = openAsTheOwner;
  writeBytes(path(), {1, 2});
  // The write permission goes only after the file has its bytes.
  std::filesystem::permissions(path(), std::filesystem::perms::owner_read);
  EXPECT_EQ(openCode(path(), RecordAccess::Write), kPermissionDenied);
  std::filesystem::create_directory(dir_.file("locked"));
  std::filesystem::permissions(
      dir_.file("locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Even opening for reading creates a missing file, and that needs write permission on the
  // directory, which has only read and search left.
  EXPECT_EQ(openCode(dir_.file("locked/new"), RecordAccess::Read), kPermissionDenied);
  std::filesystem::permissions(dir_.file("locked"), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace tallimor
