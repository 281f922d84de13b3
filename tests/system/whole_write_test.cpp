// Writing all of a run of bytes: through interruptions and short writes, at
// an offset or at the file's position, and stopping at the first failure.
#include "system/whole_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <numeric>

#include "support/os_calls_guard.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;

// Every other call is interrupted, and the others take three bytes at most.
int calls = 0;

ssize_t choppyWrite(int fd, const void* data, std::size_t size) {
  if (++calls % 2 == 1) {
    errno = EINTR;
    return -1;
  }
  return ::write(fd, data, std::min<std::size_t>(size, 3));
}

ssize_t choppyPwrite(int fd, const void* data, std::size_t size, off_t offset) {
  if (++calls % 2 == 1) {
    errno = EINTR;
    return -1;
  }
  return ::pwrite(fd, data, std::min<std::size_t>(size, 3), offset);
}

TEST(WholeWrite, EveryByteArrivesThroughInterruptionsAndShortWrites) {
  Bytes data(100);
  std::iota(data.begin(), data.end(), 1);
  for (const off_t offset : {off_t{7}, kAtFilePosition}) {
    SCOPED_TRACE(offset);
    testing::TempDir dir;
    testing::OsCallsGuard guard;
    osCalls().write = choppyWrite;
    osCalls().pwrite = choppyPwrite;
    calls = 0;
    const int fd = ::open(dir.file("f").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "ab", 2), 2);  // the file's position is now 2
    EXPECT_EQ(writeAll(fd, data.data(), data.size(), offset), 0);
    ::close(fd);
    Bytes expected{'a', 'b'};
    if (offset != kAtFilePosition) expected.resize(static_cast<std::size_t>(offset), 0);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(testing::fileBytes(dir.file("f")), expected);
    EXPECT_GT(calls, 60) << "the fakes were not used";
  }
}

TEST(WholeWrite, TheFirstFailureEndsItWithItsErrno) {
  const struct {
    const char* what;
    ssize_t (*write)(int, const void*, std::size_t);
    int error;
  } cases[] = {
      {"an I/O error",
       [](int, const void*, std::size_t) -> ssize_t {
         ++calls;
         errno = EIO;
         return -1;
       },
       EIO},
      // Taking nothing and saying nothing: a full disk, not a loop.
      {"a write that takes nothing",
       [](int, const void*, std::size_t) -> ssize_t {
         ++calls;
         return 0;
       },
       ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::OsCallsGuard guard;
    osCalls().write = c.write;
    calls = 0;
    EXPECT_EQ(writeAll(1, "xyz", 3), c.error);
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace tallimor
