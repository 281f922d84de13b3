// pipe2 with O_CLOEXEC where the system has it; elsewhere pipe and fcntl,
// which leaves a moment in which a program started by another thread could
// inherit the ends (this program starts its programs from one thread).
#include "system/close_on_exec_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "system/forced_fallbacks.h"

namespace tallimor {

int closeOnExecPipe(int ends[2]) {
#if TALLIMOR_LINUX_CALLS
  return pipe2(ends, O_CLOEXEC);
#else
  if (pipe(ends) != 0) return -1;
  return closePairOnExec(ends, [](int) { return 0; });
#endif
}

}  // namespace tallimor
