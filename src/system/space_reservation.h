// Setting disk space aside for a file.
#pragma once

#include <sys/types.h>

namespace tallimor {

// Reserves the bytes from offset to offset + length of the open file without
// changing its length or contents: 0, or -1 with errno set; EOPNOTSUPP where
// the file system or the system offers no such reservation.
int reserveKeepingLength(int fd, off_t offset, off_t length);

// As posix_fallocate: the bytes from offset to offset + length are on the
// disk, the file lengthened to their end when it was shorter, its contents
// as they were. 0, or the error number (errno untouched).
int allocateSpace(int fd, off_t offset, off_t length);

// The same by writing: a byte of each block of the part, a zero where the
// file holds none (a zero read back where it does, which fills a hole), as
// allocateSpace does where the system has no posix_fallocate or the file
// system cannot (errno untouched).
int allocateByWriting(int fd, off_t offset, off_t length);

}  // namespace tallimor
