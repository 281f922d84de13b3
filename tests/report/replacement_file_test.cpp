// The report's output file: whole under its name only after the flush, the
// rename and the directory's flush, in that order, and a failed write keeps
// the old file.
#include "report/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/os_calls_guard.h"
#include "support/temp_dir.h"
#include "tool/tool_error.h"

namespace tallimor {
namespace {

// The calls that make the output last, in order.
std::vector<std::string> steps;

TEST(ReplacementFile, TheOutputIsFlushedRenamedAndItsDirectoryFlushed) {
  testing::TempDir dir;
  const std::string out = dir.file("out.pdf");
  testing::writeBytes(out, {'o', 'l', 'd'});
  testing::OsCallsGuard guard;
  steps.clear();
  osCalls().fsync = [](int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    steps.push_back(S_ISDIR(info.st_mode) ? "fsync directory" : "fsync file");
    return ::fsync(fd);
  };
  osCalls().rename = [](const char* from, const char* to) {
    steps.push_back("rename");
    return ::rename(from, to);
  };
  {
    ReplacementFile file(out);
    ASSERT_TRUE(file.write("%PDF"));
    ASSERT_TRUE(file.write("-1.5"));
    file.commit();
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"fsync file", "rename", "fsync directory"}));
  const testing::Bytes expected = {'%', 'P', 'D', 'F', '-', '1', '.', '5'};
  EXPECT_EQ(testing::fileBytes(out), expected);
  EXPECT_EQ(testing::namesIn(dir.path()), std::vector<std::string>{"out.pdf"});

  // A write that fails keeps the old file and leaves nothing beside it.
  osCalls().write = [](int, const void*, std::size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  {
    ReplacementFile file(out);
    EXPECT_FALSE(file.write("x"));
    EXPECT_THROW(file.commit(), ToolError);
  }
  EXPECT_EQ(testing::fileBytes(out), expected);
  EXPECT_EQ(testing::namesIn(dir.path()), std::vector<std::string>{"out.pdf"});
}

}  // namespace
}  // namespace tallimor
