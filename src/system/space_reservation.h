// Setting disk space aside for a file while its length stays as it is.
#pragma once

#include <sys/types.h>

namespace tallimor {

// Reserves the bytes from offset to offset + length of the open file without
// changing its length or contents: 0, or -1 with errno set; EOPNOTSUPP where
// the file system or the system offers no such reservation.
int reserveKeepingLength(int fd, off_t offset, off_t length);

}  // namespace tallimor
