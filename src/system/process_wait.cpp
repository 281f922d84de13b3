// pidfd_open where the kernel has it, and the poll over it and the wake-up
// pipe.
#include "system/process_wait.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "system/forced_fallbacks.h"

namespace tallimor {

int openProcessDescriptor(pid_t child) {
#if defined(SYS_pidfd_open) && !TALLIMOR_FALLBACKS_FORCED
  // The descriptor comes closed in programs this one starts.
  const long fd = syscall(SYS_pidfd_open, child, 0);
  if (fd >= 0) return static_cast<int>(fd);
#else
  (void)child;
#endif
  return -1;
}

void awaitReadable(std::initializer_list<int> descriptors, int timeoutMs) {
  std::vector<pollfd> polled;
  for (const int fd : descriptors) {
    if (fd >= 0) polled.push_back({fd, POLLIN, 0});
  }
  // An interruption by a signal ends the wait as a wake-up would.
  ::poll(polled.data(), polled.size(), timeoutMs);
}

}  // namespace tallimor
