// Linux's fallocate with FALLOC_FL_KEEP_SIZE; no such reservation elsewhere,
// where the caller falls back to posix_fallocate (which lengthens the file).
#include "system/space_reservation.h"

#include <fcntl.h>

#include <cerrno>

namespace tallimor {

int reserveKeepingLength([[maybe_unused]] int fd, [[maybe_unused]] off_t offset,
                         [[maybe_unused]] off_t length) {
#ifdef FALLOC_FL_KEEP_SIZE
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
#else
  errno = EOPNOTSUPP;
  return -1;
#endif
}

}  // namespace tallimor
