// memfd_create on Linux; elsewhere a temporary file that is removed at once,
// so it too has no name and goes with its descriptor.
#include "system/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace tallimor {

int openMemoryFile() {
#ifdef __linux__
  return memfd_create("tallimor", MFD_CLOEXEC);
#else
  const char* directory = std::getenv("TMPDIR");
  std::string pattern =
      std::string(directory != nullptr && *directory ? directory : "/tmp") + "/tallimor-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return -1;
  unlink(pattern.c_str());
  if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
#endif
}

}  // namespace tallimor
