// A call interrupted by a signal is made again, and only then: its result
// and errno come back as the last call left them.
#include "system/interrupted_retry.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cerrno>

namespace tallimor {
namespace {

TEST(InterruptedRetry, OnlyAnInterruptionIsMadeAgain) {
  const struct {
    const char* what;
    int interruptions;  // before the call's own outcome
    ssize_t result;
    int error;
    int calls;
  } cases[] = {
      {"a call that succeeds at once", 0, 12, 0, 1},
      {"a call interrupted twice, then done", 2, 7, 0, 3},
      {"a call that gives nothing (the end of a file)", 1, 0, 0, 2},
      {"a failure of another kind", 0, -1, EIO, 1},
      {"an interruption, then another failure", 1, -1, ENOSPC, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    errno = 0;
    const ssize_t result = retryInterrupted([&]() -> ssize_t {
      if (++calls <= c.interruptions) {
        errno = EINTR;
        return -1;
      }
      if (c.result < 0) errno = c.error;
      return c.result;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(calls, c.calls);
    if (c.result < 0) {
      EXPECT_EQ(errno, c.error);
    }
  }
}

}  // namespace
}  // namespace tallimor
