// The flushes of a file answer as fsync does: done for a file, the system's
// error for what cannot be flushed. A build that forces the fallbacks runs
// the data flush through fsync.
#include "system/file_flush.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace tallimor {
namespace {

TEST(FileFlush, AFileIsFlushedAndWhatIsNoFileFailsAsFsyncSays) {
  testing::TempDir dir;
  const int file = open(dir.file("marks").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, "72", 2), 2);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int closed = dup(file);
  close(closed);
  for (int (*flush)(int) : {flushFile, flushFileData}) {
    EXPECT_EQ(flush(file), 0);
    for (const int fd : {pipeEnds[1], closed}) {
      errno = 0;
      const int expected = fsync(fd) == 0 ? 0 : errno;
      errno = 0;
      EXPECT_EQ(flush(fd), expected == 0 ? 0 : -1) << fd;
      EXPECT_EQ(errno, expected) << fd;
    }
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  close(file);
}

}  // namespace
}  // namespace tallimor
