// The file operations over the system calls, which retry interrupted calls
// and finish short reads and writes.
#include "files/file_operations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <numeric>

#include "console/failure.h"
#include "support/os_calls_guard.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::OsCallsGuard;
using testing::TempDir;

// The fakes below take a few bytes per call and are interrupted every other
// call, the way a signal-heavy process sees a slow disk.
int callCount = 0;

// Odd calls fail with EINTR and even calls pass at most 3 bytes on to the real pwrite. A writer of
// 100 bytes that goes on from what each call took needs 34 good calls, 68 in all.
ssize_t choppyPwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  if (++callCount % 2 == 1) {
    errno = EINTR;
    return -1;
  }
  return ::pwrite(fd, buffer, std::min<std::size_t>(size, 3), offset);
}

// Counts on the same callCount as choppyPwrite, so a test that used both would see one shared
// alternation.
ssize_t choppyPread(int fd, void* buffer, std::size_t size, off_t offset) {
  if (++callCount % 2 == 1) {
    errno = EINTR;
    return -1;
  }
  return ::pread(fd, buffer, std::min<std::size_t>(size, 3), offset);
}

class SystemCalls : public ::testing::Test {
 protected:
  // callCount outlives a test, so it starts again from zero here: the fakes go by odd and even
  // calls, and the first one has to be interrupted.
  void SetUp() override {
    callCount = 0;
    fd_ = ::open(dir_.file("f").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override { ::close(fd_); }

  TempDir dir_;
  OsCallsGuard guard_;
  int fd_ = -1;
};

TEST_F(SystemCalls, WriteAtFinishesThroughInterruptionsAndShortWrites) {
  Bytes data(100);
  std::iota(data.begin(), data.end(), 0);
  osCalls().pwrite = choppyPwrite;
  writeAt(fd_, data.data(), data.size(), 5);
  // The write starts at offset 5 of an empty file, so the five bytes before it are a gap that
  // reads back as zeros.
  Bytes expected(5, 0);
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(fileBytes(dir_.file("f")), expected);
}

TEST_F(SystemCalls, ReadAtFinishesThroughInterruptionsAndStopsAtTheEnd) {
  Bytes data(50);
  std::iota(data.begin(), data.end(), 1);
  writeAt(fd_, data.data(), data.size(), 0);
  osCalls().pread = choppyPread;
  // The file's 50 bytes less the 10 skipped leave 40 to read. The data runs from 1 to 50, so none
  // of it can be mistaken for the filler 0xEE.
  Bytes got(80, 0xEE);
  EXPECT_EQ(readAt(fd_, got.data(), got.size(), 10), 40U);
  EXPECT_TRUE(std::equal(data.begin() + 10, data.end(), got.begin()));
  EXPECT_EQ(got[40], 0xEE);  // nothing stored past what was read
}

TEST_F(SystemCalls, WriteThatTakesNothingIsDiskFullNotALoop) {
  // Zero is no error and sets no errno, so a loop that only adds up what was taken would never
  // end.
  osCalls().pwrite = [](int, const void*, std::size_t, off_t) -> ssize_t { return 0; };
  const char byte = 1;
  try {
    writeAt(fd_, &byte, 1, 0);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDiskFull);
  }
}

TEST_F(SystemCalls, OpenIsRetriedWhenInterruptedAndFailsWithTheMappedCode) {
  osCalls().open = [](const char* path, int flags, mode_t mode) {
    if (++callCount == 1) {
      errno = EINTR;
      return -1;
    }
    return ::open(path, flags, mode);
  };
  const int fd = openDescriptor(dir_.file("g"), O_RDWR | O_CREAT, 0600);
  EXPECT_GE(fd, 0);
  closeFile(fd);

  osCalls().open = [](const char*, int, mode_t) {
    errno = EROFS;
    return -1;
  };
  try {
    openDescriptor(dir_.file("h"), O_RDWR | O_CREAT, 0600);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kPermissionDenied);
  }
}

TEST_F(SystemCalls, AFailureKeepsItsErrnoAndThePathItWasMetOn) {
  const std::string missing = dir_.file("none/X.TMF");
  const std::string target = dir_.file("none/Y.TMF");
  // A failed rename reports the target although it is the source that is missing, and fileSize is
  // given only a descriptor, so its path stays empty.
  const struct {
    std::function<void()> call;
    int code;
    int error;
    std::string path;
  } cases[] = {
      {[&] { openDescriptor(missing, O_RDONLY, 0); }, kPathNotFound, ENOENT, missing},
      {[&] { renameFile(missing, target); }, kPathNotFound, ENOENT, target},
      {[&] { syncDirectory(missing); }, kPathNotFound, ENOENT, missing},
      {[&] { fileSize(-1); }, kBadFileNameOrNumber, EBADF, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      c.call();
      // ADD_FAILURE, unlike FAIL, does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, c.code);
      EXPECT_EQ(failure.error, c.error);
      EXPECT_EQ(failure.path, c.path);
    }
  }
}

}  // namespace
}  // namespace tallimor
