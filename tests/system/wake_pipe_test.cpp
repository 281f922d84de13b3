// The self-pipe: a wake-up makes its reading end readable until drained,
// keeps errno for the handler's caller, and never blocks, even on a full
// pipe; both ends stay out of the programs this one starts.
#include "system/wake_pipe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cerrno>

namespace tallimor {
namespace {

bool readable(int fd) {
  pollfd watched{fd, POLLIN, 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

TEST(WakePipe, AWakeUpIsReadableUntilDrainedAndNeverBlocks) {
  WakePipe pipe;
  ASSERT_TRUE(pipe.open());
  for (const int end : {pipe.readEnd, pipe.writeEnd}) {
    EXPECT_NE(fcntl(end, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(fcntl(end, F_GETFL) & O_NONBLOCK, 0);
  }
  EXPECT_FALSE(readable(pipe.readEnd));
  errno = EDOM;
  wakeUp(pipe.writeEnd);
  EXPECT_EQ(errno, EDOM) << "a handler leaves errno as it found it";
  EXPECT_TRUE(readable(pipe.readEnd));
  pipe.drain();
  EXPECT_FALSE(readable(pipe.readEnd));

  // Far more wake-ups than the pipe holds: each returns at once.
  for (int i = 0; i < 200000; ++i) wakeUp(pipe.writeEnd);
  EXPECT_TRUE(readable(pipe.readEnd));
  pipe.drain();
  EXPECT_FALSE(readable(pipe.readEnd));

  pipe.close();
  EXPECT_EQ(pipe.readEnd, -1);
  EXPECT_EQ(pipe.writeEnd, -1);
  wakeUp(pipe.writeEnd);  // a closed pipe takes no wake-up, and nothing fails
}

}  // namespace
}  // namespace tallimor
