// The pipe every started program is kept away from.
#include "system/close_on_exec_pipe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace tallimor {
namespace {

TEST(CloseOnExecPipe, BothEndsCloseOnExecAndCarryBytes) {
  int ends[2];
  ASSERT_EQ(closeOnExecPipe(ends), 0);
  for (int end : ends) {
    EXPECT_NE(fcntl(end, F_GETFD) & FD_CLOEXEC, 0) << "end " << end;
  }
  ASSERT_EQ(write(ends[1], "ok", 2), 2);
  char read_back[2] = {};
  ASSERT_EQ(read(ends[0], read_back, 2), 2);
  EXPECT_EQ(std::string(read_back, 2), "ok");
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace tallimor
