// Setting disk space aside for a file: the reservation by writing, which
// the systems without posix_fallocate use, leaves every file as
// posix_fallocate does (the same length, the same bytes, the part on the
// disk) and fails as it does, a full disk leaving the length as it was.
#include "system/space_reservation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;

// Offsets and lengths below are given in this unit, and the check of the disk use counts in it:
// one block is 8 of the 512-byte units of st_blocks.
constexpr off_t kBlock = 4096;

struct Reservation {
  const char* name;
  // Gives 0 or an error number as its result, as posix_fallocate does, instead of reporting
  // through errno.
  int (*reserve)(int fd, off_t offset, off_t length);
};
// posix_fallocate stands first because the file it leaves becomes the pattern that the file left
// by writing must match.
const Reservation kReservations[] = {
    {"posix_fallocate",
     [](int fd, off_t offset, off_t length) { return ::posix_fallocate(fd, offset, length); }},
    {"by writing", allocateByWriting},
};

struct Start {
  const char* what;
  Bytes bytes;   // written at the start
  off_t length;  // then the length set (a hole behind the bytes)
  off_t offset;  // the part reserved
  off_t reserved;
};

// Takes the bytes by value, so the caller's stay as they were. A position past the end fills the
// gap with zeros: byte 4103 after six marks gives 4104 bytes.
Bytes withByteAt(Bytes bytes, std::size_t at, unsigned char byte) {
  if (bytes.size() <= at) bytes.resize(at + 1, 0);
  bytes[at] = byte;
  return bytes;
}

TEST(SpaceReservation, TheWritingLeavesTheFileAsPosixFallocateDoes) {
  const Bytes marks{'7', '2', '\n', '6', '4', '\n'};
  const Start starts[] = {
      {"past the end of a short file", marks, 6, 0, 3 * kBlock},
      {"a part beyond the end", marks, 6, 2 * kBlock + 100, kBlock},
      {"a file with holes", withByteAt(marks, kBlock + 7, 'x'), 4 * kBlock, 0, 4 * kBlock},
      {"inside the file", marks, 2 * kBlock, 10, 3},
      {"an empty file", {}, 0, 0, 1},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    Bytes expected;
    for (const Reservation& reservation : kReservations) {
      SCOPED_TRACE(reservation.name);
      // A new directory for each reservation, so that both begin with the same bytes and length.
      testing::TempDir dir;
      const std::string path = dir.file("marks");
      testing::writeBytes(path, start.bytes);
      ASSERT_EQ(truncate(path.c_str(), start.length), 0);
      const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      // A call that set or cleared errno, even on its way to success, would replace this number.
      errno = 1234;
      EXPECT_EQ(reservation.reserve(fd, start.offset, start.reserved), 0);
      EXPECT_EQ(errno, 1234) << "errno untouched";
      struct stat info {};
      ASSERT_EQ(fstat(fd, &info), 0);
      close(fd);
      const off_t end = start.offset + start.reserved;
      // A reservation may lengthen a file but not shorten it: 3 bytes from 10 end at 13, and the
      // file of 8192 bytes keeps its length.
      EXPECT_EQ(info.st_size, std::max(start.length, end));
      // Every block of the part is on the disk.
      const off_t blocks = (end - 1) / kBlock - start.offset / kBlock + 1;
      // A part as long as one block can touch two: 4096 bytes from 8292 end at 12388, so 3 - 2 + 1
      // = 2 blocks. More is accepted, since blocks outside the part may be on the disk too.
      EXPECT_GE(static_cast<off_t>(info.st_blocks) * 512, blocks * kBlock);
      const Bytes bytes = fileBytes(path);
      // Empty means not yet filled: each start reserves at least one byte, so no file read here is
      // empty.
      if (expected.empty()) expected = bytes;
      EXPECT_EQ(bytes, expected);
    }
  }
}

TEST(SpaceReservation, TheWritingFailsAsPosixFallocateDoes) {
  testing::TempDir dir;
  const std::string path = dir.file("marks");
  testing::writeBytes(path, {'7', '2'});
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int readOnly = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const int writeOnly = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const struct {
    const char* what;
    int fd;
    off_t offset;
    off_t length;
  } cases[] = {
      {"a pipe", pipeEnds[1], 0, kBlock},
      {"a file open for reading", readOnly, 0, kBlock},
      {"no part", writeOnly, 0, 0},
      {"a part before the start", writeOnly, -1, kBlock},
      {"a file open for writing only", writeOnly, 0, 2 * kBlock},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both calls work on the same file, so in the last case the second to run finds the part
    // already reserved.
    EXPECT_EQ(allocateByWriting(c.fd, c.offset, c.length),
              ::posix_fallocate(c.fd, c.offset, c.length));
  }
  EXPECT_EQ(fileBytes(path).size(), 2 * kBlock);
  EXPECT_EQ(fileBytes(path)[0], '7') << "the bytes it could not read are as they were";
  for (const int fd : {pipeEnds[0], pipeEnds[1], readOnly, writeOnly}) close(fd);
}

TEST(SpaceReservation, AFullDiskLeavesTheLengthAsItWas) {
  testing::TempDir dir;
  testing::SmallDisk disk(dir.file("disk"), "64k");
  TALLIMOR_REQUIRE_MOUNTED(disk);
  const std::string path = disk.file("marks");
  testing::writeBytes(path, {'7', '2'});
  // Both reservations use this one file, so the second starts from two bytes only if the first
  // left the length alone.
  for (const Reservation& reservation : kReservations) {
    SCOPED_TRACE(reservation.name);
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // 1 MiB is 16 times the size asked for the disk, so the request cannot fit.
    EXPECT_EQ(reservation.reserve(fd, 0, 1024 * 1024), ENOSPC);
    close(fd);
    EXPECT_EQ(fileBytes(path), (Bytes{'7', '2'}));
  }
}

}  // namespace
}  // namespace tallimor
