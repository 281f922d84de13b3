// pipe2 with O_CLOEXEC where the system has it; elsewhere pipe and fcntl,
// which leaves a moment in which a program started by another thread could
// inherit the ends (this program starts its programs from one thread).
#include "system/close_on_exec_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tallimor {

int closeOnExecPipe(int ends[2]) {
#ifdef __linux__
  return pipe2(ends, O_CLOEXEC);
#else
  if (pipe(ends) != 0) return -1;
  for (int i = 0; i < 2; ++i) {
    if (fcntl(ends[i], F_SETFD, FD_CLOEXEC) != 0) {
      const int error = errno;
      close(ends[0]);
      close(ends[1]);
      errno = error;
      return -1;
    }
  }
  return 0;
#endif
}

}  // namespace tallimor
