// The file operations every file of the program goes through, over the
// system calls (system/os_calls.h). They retry interrupted calls, finish
// short reads and writes, and throw a Failure with failureCodeFor(errno)
// (files/errno_failure.h), the errno itself and the path (where the call had
// one) on any other error.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/failure.h"
#include "system/os_calls.h"

namespace tallimor {

// Opens a file, retrying when interrupted; throws the failure on error.
int openDescriptor(const std::string& path, int flags, mode_t mode);

// Opens a file that must be a regular one (or be missing, when the flags
// create it): anything else (a FIFO, a device, a directory, a symbolic link
// that leads nowhere) is refused with Failure{kPathFileAccessError}, and
// nothing is ever waited for on the way, as a FIFO without a writer would
// make a plain open wait for ever. A file is never made through a link.
int openRegularFile(const std::string& path, int flags, mode_t mode);

// Refuses, with Failure{kPathFileAccessError}, a path that names anything
// but a regular file; a missing path passes (the caller is to create it).
void requireRegularOrMissing(const std::string& path);

// Reads up to size bytes at offset, stopping early only at the end of the
// file; returns the number of bytes read.
std::size_t readAt(int fd, void* buffer, std::size_t size, std::int64_t offset);

// Writes all size bytes at offset, continuing after short writes.
void writeAt(int fd, const void* buffer, std::size_t size, std::int64_t offset);

// The size of an open file in bytes.
std::int64_t fileSize(int fd);

// The permission bits of an open file.
mode_t fileMode(int fd);

// Sets aside the disk space for the first size bytes of an open file without
// changing its length or contents, so that writing them later cannot find
// the disk full; a disk without room throws Failure{kDiskFull}.
void reserveSpace(int fd, std::int64_t size);

// Cuts or extends an open file to exactly size bytes.
void setFileSize(int fd, std::int64_t size);

// Flushes an open file's data to the disk.
void syncFile(int fd);

// Flushes a directory's entries (a rename just made in it) to the disk; a
// file system that cannot flush directories is taken as having nothing to do.
void syncDirectory(const std::string& path);

// Moves a file over another in one step.
void renameFile(const std::string& from, const std::string& to);

// Removes a file, ignoring every error: used to clean up after a failure.
void removeQuietly(const std::string& path);

// Closes a descriptor; a failed close reports its failure (the last chance
// to hear of a lost write).
void closeFile(int fd);

}  // namespace tallimor
