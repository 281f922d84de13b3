// F_SETPIPE_SZ on Linux; a fixed capacity elsewhere.
#include "system/pipe_capacity.h"

#include <fcntl.h>

namespace tallimor {

bool growPipe([[maybe_unused]] int fd, [[maybe_unused]] int bytes) {
#ifdef F_SETPIPE_SZ
  return fcntl(fd, F_SETPIPE_SZ, bytes) >= bytes;
#else
  return false;
#endif
}

}  // namespace tallimor
