// The self-pipe's ends and its byte.
#include "system/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "system/close_on_exec_pipe.h"

namespace tallimor {

// Sets up a pipe that neither a full nor an empty state can block: wakeUp adds bytes and drain
// takes them out, and both do nothing on a negative end, as before open or after close.
bool WakePipe::open() {
  int ends[2];
  if (closeOnExecPipe(ends) != 0) return false;
  for (const int end : ends) {
    if (fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK) != 0) {
      ::close(ends[0]);
      ::close(ends[1]);
      return false;
    }
  }
  // Stored only once both ends are non-blocking, so a failed open leaves the fields untouched.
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
  // The code a handler interrupted may still be about to read errno, which a failed write would
  // change.
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe holds wake-ups enough.
  (void)!::write(writeEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace tallimor
