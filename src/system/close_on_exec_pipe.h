// A pipe whose two ends are closed in any program this one starts.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tallimor {

// Opens the pipe into ends[0] (reading) and ends[1] (writing); 0 on
// success, -1 with errno set otherwise, as pipe() does.
int closeOnExecPipe(int ends[2]);

// Sets FD_CLOEXEC on both ends of a pair just made, and does to each what
// prepare (a call on one end: 0, or -1 with errno set) does; on a failure
// closes both: 0, or -1 with errno set.
template <typename Prepare>
int closePairOnExec(int ends[2], const Prepare& prepare) {
  for (int i = 0; i < 2; ++i) {
    if (fcntl(ends[i], F_SETFD, FD_CLOEXEC) != 0 || prepare(ends[i]) != 0) {
      const int error = errno;
      close(ends[0]);
      close(ends[1]);
      errno = error;
      return -1;
    }
  }
  return 0;
}

}  // namespace tallimor
