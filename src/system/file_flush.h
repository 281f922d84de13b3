// Flushing a file's bytes from the system's caches to the disk.
#pragma once

namespace tallimor {

// As fsync: the file's data and its metadata reach the disk. 0, or -1 with
// errno set.
int flushFile(int fd);

// As fdatasync: the file's data and what reading it back needs (its
// length), not its times. 0, or -1 with errno set.
int flushFileData(int fd);

}  // namespace tallimor
