// fdatasync where the system has it, fsync where it has not. On macOS, whose
// fsync leaves the bytes in the drive's own cache, fcntl's F_FULLFSYNC for
// both, and fsync on a file system that has no such flush.
#include "system/file_flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "system/forced_fallbacks.h"

namespace tallimor {

int flushFile(int fd) {
#if defined(F_FULLFSYNC) && !TALLIMOR_FALLBACKS_FORCED
  if (fcntl(fd, F_FULLFSYNC) == 0) return 0;
  if (errno == EINTR || errno == EBADF) return -1;
#endif
  return fsync(fd);
}

int flushFileData(int fd) {
#if defined(F_FULLFSYNC) && !TALLIMOR_FALLBACKS_FORCED
  return flushFile(fd);
#elif defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0 && !TALLIMOR_FALLBACKS_FORCED
  return fdatasync(fd);
#else
  return fsync(fd);
#endif
}

}  // namespace tallimor
