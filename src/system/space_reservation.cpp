// Linux's fallocate with FALLOC_FL_KEEP_SIZE, with no such reservation
// elsewhere, where the caller falls back to posix_fallocate (which lengthens
// the file); posix_fallocate, with the reservation by writing where the
// system has none (macOS, OpenBSD) or the file system cannot (ZFS).
#include "system/space_reservation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "system/forced_fallbacks.h"
#include "system/interrupted_retry.h"

namespace tallimor {
namespace {

// A read or write of the one byte at offset, until no signal interrupts it:
// the bytes it moved, or -1 with errno set.
ssize_t readByte(int fd, unsigned char& byte, off_t offset) {
  return retryInterrupted([&] { return ::pread(fd, &byte, 1, offset); });
}
ssize_t writeByte(int fd, unsigned char byte, off_t offset) {
  return retryInterrupted([&] { return ::pwrite(fd, &byte, 1, offset); });
}

}  // namespace

int reserveKeepingLength([[maybe_unused]] int fd, [[maybe_unused]] off_t offset,
                         [[maybe_unused]] off_t length) {
#if defined(FALLOC_FL_KEEP_SIZE) && !TALLIMOR_FALLBACKS_FORCED
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
#else
  errno = EOPNOTSUPP;
  return -1;
#endif
}

int allocateSpace(int fd, off_t offset, off_t length) {
#if defined(_POSIX_ADVISORY_INFO) && _POSIX_ADVISORY_INFO > 0 && !TALLIMOR_FALLBACKS_FORCED
  const int error = ::posix_fallocate(fd, offset, length);
  if (error != EOPNOTSUPP && error != EINVAL) return error;
    // EINVAL from a file system that cannot, as FreeBSD's ZFS says it, or from
    // a part that is no part, which the writing refuses alike.
#endif
  return allocateByWriting(fd, offset, length);
}

int allocateByWriting(int fd, off_t offset, off_t length) {
  const int saved = errno;
  const auto failed = [saved] {
    const int error = errno;
    errno = saved;
    return error;
  };
  if (offset < 0 || length <= 0) return EINVAL;
  if (offset > std::numeric_limits<off_t>::max() - length) return EFBIG;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failed();
  if (S_ISFIFO(info.st_mode)) return ESPIPE;
  if (!S_ISREG(info.st_mode)) return ENODEV;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return failed();
  // A write to a file opened for appending would land at its end; one opened
  // for reading only cannot be written.
  if ((flags & O_APPEND) != 0 || (flags & O_ACCMODE) == O_RDONLY) return EBADF;
  // Puts a zero at the offset where the file holds none or holds a zero. A
  // byte of the file that a descriptor opened for writing only cannot read
  // is left as it is: it is on the disk unless the file has a hole there,
  // which the program's own files never have.
  const auto zeroAt = [&](off_t at) {
    unsigned char byte = 0;
    if (at < info.st_size) {
      const ssize_t got = readByte(fd, byte, at);
      if (got < 0) return errno == EBADF && (flags & O_ACCMODE) == O_WRONLY ? 0 : failed();
      if (got == 1 && byte != 0) return 0;  // a byte other than zero is on the disk
    }
    const ssize_t put = writeByte(fd, 0, at);
    if (put < 0) return failed();
    return put == 1 ? 0 : ENOSPC;
  };
  const off_t block = info.st_blksize > 0 ? info.st_blksize : 4096;
  const off_t end = offset + length;
  // The first byte of the part and of each further block it touches, then
  // its last byte, which gives the file its length.
  int error = 0;
  for (off_t at = offset; at < end && error == 0; at = (at / block + 1) * block) error = zeroAt(at);
  if (error == 0 && end > info.st_size) error = zeroAt(end - 1);
  // A reservation that failed (a full disk) leaves the length as it was.
  if (error != 0 && end > info.st_size) {
    retryInterrupted([&] { return ::ftruncate(fd, info.st_size); });
  }
  errno = saved;
  return error;
}

}  // namespace tallimor
