// The operating-system calls of the program and of tallimor-tool on files
// and directories, in one table of function pointers, so that a test can
// make one of them fail on demand (a full disk half-way through a write, an
// I/O error on flushing, a permission a root process would never meet); the
// table starts out with the real calls. Each entry behaves as the call it is
// named after: a result of -1 (or nullptr) with errno set on failure.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tallimor {

struct OsCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*pread)(int fd, void* buffer, std::size_t size, off_t offset);
  ssize_t (*pwrite)(int fd, const void* buffer, std::size_t size, off_t offset);
  // At the file's end for a file opened with O_APPEND.
  ssize_t (*write)(int fd, const void* buffer, std::size_t size);
  int (*stat)(const char* path, struct stat* info);
  int (*lstat)(const char* path, struct stat* info);
  int (*fstat)(int fd, struct stat* info);
  int (*fchmod)(int fd, mode_t mode);
  int (*fsync)(int fd);
  int (*fdatasync)(int fd);
  int (*flock)(int fd, int operation);
  // fcntl with an int argument (F_GETFL, F_SETFL, F_SETFD) or none.
  int (*fcntl)(int fd, int command, int argument);
  int (*access)(const char* path, int mode);
  // Sets disk space aside for a part of the file without changing its
  // length; EOPNOTSUPP where the file system or the system cannot.
  int (*reserveKeepingLength)(int fd, off_t offset, off_t length);
  // As posix_fallocate: returns 0 or the error number, errno untouched.
  int (*allocate)(int fd, off_t offset, off_t length);
  int (*ftruncate)(int fd, off_t length);
  int (*linkat)(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*mkdir)(const char* path, mode_t mode);
  int (*close)(int fd);
  // realpath with a buffer it allocates (free it), as realpath(path, nullptr).
  char* (*realpath)(const char* path);
  DIR* (*opendir)(const char* path);
  dirent* (*readdir)(DIR* directory);
  int (*closedir)(DIR* directory);
};

// The real system calls.
OsCalls realOsCalls();

// The table in force; tests assign to its entries and restore it afterwards.
OsCalls& osCalls();

}  // namespace tallimor
