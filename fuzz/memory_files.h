// Files kept in memory behind the file layer's table of system calls, so a
// fuzzer hands its bytes to the record-file readers without a disk, and the
// little-endian fields those bytes hold, decoded on their own as a reader of
// the file must see them.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "system/os_calls.h"

namespace tallimor::fuzzing {

using Bytes = std::vector<unsigned char>;

// The in-memory disk: files by path, and the open descriptors.
struct MemoryDisk {
  std::map<std::string, Bytes> files;
  std::map<int, std::string> open;
  int nextDescriptor = 1000;
};

// The one disk every fuzzer run uses.
inline MemoryDisk& memoryDisk() {
  static MemoryDisk disk;
  return disk;
}

// The file behind a descriptor, or null (errno EBADF) for an unknown one.
inline Bytes* fileOf(int fd) {
  auto found = memoryDisk().open.find(fd);
  if (found == memoryDisk().open.end()) {
    errno = EBADF;
    return nullptr;
  }
  return &memoryDisk().files[found->second];
}

// open(2) on the memory disk: creating, refusing an existing file with
// O_EXCL and emptying with O_TRUNC as the real call does.
inline int memoryOpen(const char* path, int flags, mode_t) {
  MemoryDisk& disk = memoryDisk();
  const bool exists = disk.files.count(path) != 0;
  if (!exists && (flags & O_CREAT) == 0) {
    errno = ENOENT;
    return -1;
  }
  if (exists && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
    errno = EEXIST;
    return -1;
  }
  Bytes& bytes = disk.files[path];
  if ((flags & O_TRUNC) != 0) bytes.clear();
  const int fd = disk.nextDescriptor++;
  disk.open[fd] = path;
  return fd;
}

// pread(2) on the memory disk.
inline ssize_t memoryPread(int fd, void* buffer, std::size_t size, off_t offset) {
  const Bytes* bytes = fileOf(fd);
  if (bytes == nullptr) return -1;
  if (offset < 0) {
    errno = EINVAL;
    return -1;
  }
  if (static_cast<std::size_t>(offset) >= bytes->size()) return 0;
  const std::size_t got = std::min(size, bytes->size() - static_cast<std::size_t>(offset));
  std::memcpy(buffer, bytes->data() + offset, got);
  return static_cast<ssize_t>(got);
}

// pwrite(2) on the memory disk; a write past the end leaves zero bytes.
inline ssize_t memoryPwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  Bytes* bytes = fileOf(fd);
  if (bytes == nullptr) return -1;
  if (offset < 0) {
    errno = EINVAL;
    return -1;
  }
  const std::size_t end = static_cast<std::size_t>(offset) + size;
  if (end > bytes->size()) bytes->resize(end);
  std::memcpy(bytes->data() + offset, buffer, size);
  return static_cast<ssize_t>(size);
}

// fstat(2) on the memory disk: a regular file of its size.
inline int memoryFstat(int fd, struct stat* info) {
  const Bytes* bytes = fileOf(fd);
  if (bytes == nullptr) return -1;
  *info = {};
  info->st_mode = S_IFREG | 0644;
  info->st_size = static_cast<off_t>(bytes->size());
  return 0;
}

// stat(2) and lstat(2) on the memory disk: a regular file of its size.
inline int memoryStat(const char* path, struct stat* info) {
  const auto found = memoryDisk().files.find(path);
  if (found == memoryDisk().files.end()) {
    errno = ENOENT;
    return -1;
  }
  *info = {};
  info->st_mode = S_IFREG | 0644;
  info->st_size = static_cast<off_t>(found->second.size());
  return 0;
}

// fchmod(2), fsync(2) and fdatasync(2): nothing to do for a known descriptor.
inline int memoryFchmod(int fd, mode_t) { return fileOf(fd) != nullptr ? 0 : -1; }
inline int memoryFsync(int fd) { return fileOf(fd) != nullptr ? 0 : -1; }

// flock(2) and fcntl(2): no other process shares the memory disk, and its
// descriptors have no flags to change.
inline int memoryFlock(int fd, int) { return fileOf(fd) != nullptr ? 0 : -1; }
inline int memoryFcntl(int fd, int, int) { return fileOf(fd) != nullptr ? 0 : -1; }

// The space reservations (nothing to set aside in memory) and ftruncate(2).
inline int memoryReserve(int fd, off_t, off_t) { return fileOf(fd) != nullptr ? 0 : -1; }
inline int memoryAllocate(int fd, off_t, off_t) { return fileOf(fd) != nullptr ? 0 : EBADF; }
inline int memoryFtruncate(int fd, off_t length) {
  Bytes* bytes = fileOf(fd);
  if (bytes == nullptr) return -1;
  if (length < 0) {
    errno = EINVAL;
    return -1;
  }
  bytes->resize(static_cast<std::size_t>(length));
  return 0;
}

// rename(2) on the memory disk.
inline int memoryRename(const char* from, const char* to) {
  MemoryDisk& disk = memoryDisk();
  auto found = disk.files.find(from);
  if (found == disk.files.end()) {
    errno = ENOENT;
    return -1;
  }
  Bytes moved = std::move(found->second);
  disk.files.erase(found);
  disk.files[to] = std::move(moved);
  return 0;
}

// unlink(2) on the memory disk.
inline int memoryUnlink(const char* path) {
  if (memoryDisk().files.erase(path) == 0) {
    errno = ENOENT;
    return -1;
  }
  return 0;
}

// close(2) on the memory disk.
inline int memoryClose(int fd) {
  if (memoryDisk().open.erase(fd) == 0) {
    errno = EBADF;
    return -1;
  }
  return 0;
}

// Puts the memory disk in place of the real calls, empty but for one file
// holding the given bytes.
inline void useMemoryDisk(const std::string& path, const unsigned char* data, std::size_t size) {
  // The calls the readers make; the others stay the system's.
  OsCalls& calls = osCalls();
  calls = realOsCalls();
  calls.open = memoryOpen;
  calls.pread = memoryPread;
  calls.pwrite = memoryPwrite;
  calls.stat = memoryStat;
  calls.lstat = memoryStat;
  calls.fstat = memoryFstat;
  calls.fchmod = memoryFchmod;
  calls.fsync = memoryFsync;
  calls.fdatasync = memoryFsync;
  calls.flock = memoryFlock;
  calls.fcntl = memoryFcntl;
  calls.reserveKeepingLength = memoryReserve;
  calls.allocate = memoryAllocate;
  calls.ftruncate = memoryFtruncate;
  calls.rename = memoryRename;
  calls.unlink = memoryUnlink;
  calls.close = memoryClose;
  MemoryDisk& disk = memoryDisk();
  disk.files.clear();
  disk.open.clear();
  disk.files[path].assign(data, data + size);
}

// Whether every descriptor the memory disk handed out has been closed.
inline bool allClosed() { return memoryDisk().open.empty(); }

// The 16-bit field stored low byte first at offset; bytes past the end are 0.
inline std::int16_t storedInteger(const Bytes& bytes, std::size_t offset) {
  auto at = [&](std::size_t i) -> unsigned { return i < bytes.size() ? bytes[i] : 0U; };
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at(offset) | (at(offset + 1) << 8U)));
}

// The single stored low byte first at offset; bytes past the end are 0.
inline float storedSingle(const Bytes& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 4; i-- > 0;) {
    bits = (bits << 8U) | (offset + i < bytes.size() ? bytes[offset + i] : 0U);
  }
  return std::bit_cast<float>(bits);
}

// Whether two singles have the same bits (NaNs and signed zeros included).
inline bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace tallimor::fuzzing
