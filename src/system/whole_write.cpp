// The loop over write or pwrite until every byte is taken.
#include "system/whole_write.h"

#include <cerrno>

#include "system/interrupted_retry.h"
#include "system/os_calls.h"

namespace tallimor {

// Offers the system the rest of the run until none is left; a size of 0 makes no call and returns
// 0.
int writeAll(int fd, const void* data, std::size_t size, off_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = retryInterrupted([&] {
      return offset == kAtFilePosition ? osCalls().write(fd, bytes, size)
                                       : osCalls().pwrite(fd, bytes, size, offset);
    });
    if (put < 0) return errno;
    if (put == 0) return ENOSPC;
    bytes += put;
    size -= static_cast<std::size_t>(put);
    // With 10 bytes for offset 100 and 4 taken, the next pwrite puts 6 at 104. kAtFilePosition
    // must stay as it is, or the next round would turn to pwrite.
    if (offset != kAtFilePosition) offset += put;
  }
  return 0;
}

}  // namespace tallimor
