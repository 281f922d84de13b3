// pidfd_open where the kernel has it, the wake-up pipe and the poll over
// both.
#include "system/process_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "system/close_on_exec_pipe.h"

namespace tallimor {

int openProcessDescriptor(pid_t child) {
#ifdef SYS_pidfd_open
  // The descriptor comes closed in programs this one starts.
  const long fd = syscall(SYS_pidfd_open, child, 0);
  if (fd >= 0) return static_cast<int>(fd);
#else
  (void)child;
#endif
  return -1;
}

bool WakePipe::open() {
  int ends[2];
  if (closeOnExecPipe(ends) != 0) return false;
  for (const int end : ends) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  readEnd = ends[0];
  writeEnd = ends[1];
  return true;
}

void WakePipe::close() {
  for (int* end : {&readEnd, &writeEnd}) {
    if (*end >= 0) ::close(*end);
    *end = -1;
  }
}

void WakePipe::drain() const {
  if (readEnd < 0) return;
  char bytes[64];
  while (::read(readEnd, bytes, sizeof bytes) > 0) {
  }
}

void wakeUp(int writeEnd) noexcept {
  if (writeEnd < 0) return;
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe holds wake-ups enough.
  (void)!::write(writeEnd, &byte, 1);
  errno = savedErrno;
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
