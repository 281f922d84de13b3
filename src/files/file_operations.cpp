// The retrying file operations over the system calls.
#include "files/file_operations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/failure.h"
#include "files/errno_failure.h"
#include "system/file_replacement.h"
#include "system/interrupted_retry.h"
#include "system/whole_write.h"

namespace tallimor {
namespace {

// Throws the failure for the errno value the last call left, on the path.
[[noreturn]] void throwErrno(const std::string& path = {}) { throw osFailure(errno, path); }

// True when the status describes something other than a regular file.
bool notRegular(const struct stat& info) { return !S_ISREG(info.st_mode); }

// Opens the file; where the flags would create it, a missing file is made
// only under its own name (O_EXCL), never at the end of a symbolic link that
// leads nowhere, which is refused as no regular file.
int openWithoutMakingThroughALink(const std::string& path, int flags, mode_t mode) {
  if ((flags & O_CREAT) == 0 || (flags & O_EXCL) != 0) return openDescriptor(path, flags, mode);
  for (;;) {
    try {
      return openDescriptor(path, flags & ~O_CREAT, mode);
    } catch (const Failure& failure) {
      if (failure.error != ENOENT) throw;
    }
    try {
      return openDescriptor(path, flags | O_EXCL, mode);
    } catch (const Failure& failure) {
      if (failure.error != EEXIST) throw;
    }
    // Made by someone else meanwhile, or a link to nowhere.
    struct stat info {};
    if (osCalls().lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      throw Failure{kPathFileAccessError, 0, path};
    }
  }
}

}  // namespace

int openDescriptor(const std::string& path, int flags, mode_t mode) {
  const int fd =
      retryInterrupted([&] { return osCalls().open(path.c_str(), flags | O_CLOEXEC, mode); });
  if (fd < 0) throwErrno(path);
  return fd;
}

void requireRegularOrMissing(const std::string& path) {
  struct stat info {};
  if (osCalls().stat(path.c_str(), &info) == 0 && notRegular(info)) {
    throw Failure{kPathFileAccessError, 0, path};
  }
}

int openRegularFile(const std::string& path, int flags, mode_t mode) {
  // Looked at first, so a device is never opened at all (opening some does
  // something); the open itself never waits, and what it opened is checked
  // again, as the name may have changed in between.
  requireRegularOrMissing(path);
  const int fd = openWithoutMakingThroughALink(path, flags | O_NONBLOCK | O_NOCTTY, mode);
  struct stat info {};
  const bool known = osCalls().fstat(fd, &info) == 0;
  if (!known || notRegular(info)) {
    const int err = errno;
    osCalls().close(fd);
    throw known ? Failure{kPathFileAccessError, 0, path} : osFailure(err, path);
  }
  osCalls().fcntl(fd, F_SETFL, osCalls().fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
  return fd;
}

std::size_t readAt(int fd, void* buffer, std::size_t size, std::int64_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = retryInterrupted([&] {
      return osCalls().pread(fd, bytes + done, size - done,
                             static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    });
    if (got < 0) throwErrno();
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void writeAt(int fd, const void* buffer, std::size_t size, std::int64_t offset) {
  if (const int err = writeAll(fd, buffer, size, static_cast<off_t>(offset)); err != 0) {
    throw osFailure(err);
  }
}

std::int64_t fileSize(int fd) {
  struct stat info {};
  if (osCalls().fstat(fd, &info) != 0) throwErrno();
  return static_cast<std::int64_t>(info.st_size);
}

mode_t fileMode(int fd) {
  struct stat info {};
  if (osCalls().fstat(fd, &info) != 0) throwErrno();
  return info.st_mode & 07777;
}

void reserveSpace(int fd, std::int64_t size) {
  if (size <= 0) return;
  if (retryInterrupted(
          [&] { return osCalls().reserveKeepingLength(fd, 0, static_cast<off_t>(size)); }) == 0) {
    return;
  }
  // A file system that cannot reserve space while keeping the length: the
  // portable reservation, which lengthens the file with zero bytes behind
  // its old contents but leaves those as they were.
  if (errno != EOPNOTSUPP) throwErrno();
  const int err = osCalls().allocate(fd, 0, static_cast<off_t>(size));
  if (err != 0) throw osFailure(err);
}

void setFileSize(int fd, std::int64_t size) {
  if (retryInterrupted([&] { return osCalls().ftruncate(fd, static_cast<off_t>(size)); }) != 0) {
    throwErrno();
  }
}

void syncFile(int fd) {
  if (retryInterrupted([&] { return osCalls().fsync(fd); }) != 0) throwErrno();
}

void syncDirectory(const std::string& path) {
  if (const int err = flushDirectory(path); err != 0) throw osFailure(err, path);
}

void renameFile(const std::string& from, const std::string& to) {
  if (retryInterrupted([&] { return osCalls().rename(from.c_str(), to.c_str()); }) != 0) {
    throwErrno(to);
  }
}

void removeQuietly(const std::string& path) {
  const int saved = errno;
  osCalls().unlink(path.c_str());
  errno = saved;
}

void closeFile(int fd) {
  // After EINTR the descriptor is already gone on Linux; closing again could
  // hit a descriptor someone else has just opened.
  if (osCalls().close(fd) != 0 && errno != EINTR) throwErrno();
}

}  // namespace tallimor
