// The real table of operating-system calls.
#include "system/os_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "system/file_flush.h"
#include "system/space_reservation.h"

namespace tallimor {
namespace {

// open's mode is variadic; the table's entry takes it always.
int realOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

// fcntl is variadic too; the entry passes its argument always.
int realFcntl(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }

char* realRealpath(const char* path) { return ::realpath(path, nullptr); }

}  // namespace

OsCalls realOsCalls() {
  OsCalls calls{};
  calls.open = realOpen;
  calls.read = ::read;
  calls.pread = ::pread;
  calls.pwrite = ::pwrite;
  calls.write = ::write;
  calls.stat = ::stat;
  calls.lstat = ::lstat;
  calls.fstat = ::fstat;
  calls.fchmod = ::fchmod;
  calls.fsync = flushFile;
  calls.fdatasync = flushFileData;
  calls.flock = ::flock;
  calls.fcntl = realFcntl;
  calls.access = ::access;
  calls.reserveKeepingLength = reserveKeepingLength;
  calls.allocate = allocateSpace;
  calls.ftruncate = ::ftruncate;
  calls.linkat = ::linkat;
  calls.rename = ::rename;
  calls.unlink = ::unlink;
  calls.mkdir = ::mkdir;
  calls.close = ::close;
  calls.realpath = realRealpath;
  calls.opendir = ::opendir;
  calls.readdir = ::readdir;
  calls.closedir = ::closedir;
  return calls;
}

OsCalls& osCalls() {
  static OsCalls calls = realOsCalls();
  return calls;
}

}  // namespace tallimor
