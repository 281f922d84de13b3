// The loop over read until the end of the file.
#include "system/whole_read.h"

#include <fcntl.h>

#include <cerrno>

#include "system/os_calls.h"

namespace tallimor {

int readWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = -1;
  while ((fd = osCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0)) < 0 && errno == EINTR) {
  }
  if (fd < 0) return errno;
  char buffer[65536];
  for (;;) {
    const ssize_t got = osCalls().read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = got < 0 ? errno : 0;
      osCalls().close(fd);
      return error;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace tallimor
