// The loop over read until the end of the file.
#include "system/whole_read.h"

#include <fcntl.h>

#include <cerrno>

#include "system/interrupted_retry.h"
#include "system/os_calls.h"

namespace tallimor {

// Empties bytes, then appends up to 65536 bytes a round until a read gives 0 or fails; both
// outcomes leave through the same close.
int readWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd =
      retryInterrupted([&] { return osCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0); });
  if (fd < 0) return errno;
  char buffer[65536];
  for (;;) {
    const ssize_t got = retryInterrupted([&] { return osCalls().read(fd, buffer, sizeof buffer); });
    if (got <= 0) {
      // Taken before close, which may set errno itself.
      const int error = got < 0 ? errno : 0;
      osCalls().close(fd);
      return error;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace tallimor
