// The in-memory file: readable and writable, closed on exec, and named
// nowhere, so nothing is left behind when it is closed.
#include "system/memory_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tallimor {
namespace {

TEST(MemoryFile, HoldsBytesHasNoNameAndClosesOnExec) {
  const int fd = openMemoryFile();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "record", 6, 128), 6);
  char back[6] = {};
  ASSERT_EQ(pread(fd, back, sizeof back, 128), 6);
  EXPECT_EQ(std::string(back, sizeof back), "record");
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  EXPECT_EQ(info.st_size, 134);
  EXPECT_EQ(info.st_nlink, 0U) << "the file has a name somewhere";
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  close(fd);
}

}  // namespace
}  // namespace tallimor
