// Record files over a POSIX descriptor, one system call a field.
#include "files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "console/failure.h"
#include "files/file_operations.h"

namespace tallimor {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask

// The open flags for an access; a missing file is always created.
int openFlags(RecordAccess access) {
  switch (access) {
    case RecordAccess::Read:
      return O_RDONLY | O_CREAT;
    case RecordAccess::Write:
      return O_WRONLY | O_CREAT;
    case RecordAccess::ReadWrite:
      break;
  }
  return O_RDWR | O_CREAT;
}

}  // namespace

RandomAccessFile::RandomAccessFile(const std::string& hostPath, int recordLength,
                                   RecordAccess access) {
  open(hostPath, recordLength, access);
}

RandomAccessFile::~RandomAccessFile() {
  // A destructor must not throw, so a failed close goes unheard here; a caller that needs to know
  // calls close() first.
  if (fd_ >= 0) osCalls().close(fd_);
}

// The base copy carries over the record length and access; the -1 left in other keeps two objects
// from closing one descriptor.
RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : RecordFields(other), fd_(std::exchange(other.fd_, -1)) {}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its dead number.
  if (this != &other) {
    if (fd_ >= 0) osCalls().close(fd_);
    RecordFields::operator=(other);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void RandomAccessFile::adopt(int fd, int recordLength, RecordAccess access) {
  fd_ = fd;
  recordLength_ = recordLength;
  access_ = access;
}

void RandomAccessFile::open(const std::string& hostPath, int recordLength, RecordAccess access) {
  // All three checks come before the open, which may create the file, so a refused call leaves
  // nothing on the disk. If the open itself throws, adopt never runs and the object stays closed.
  if (fd_ >= 0) throw Failure{kFileAlreadyOpen};
  checkRecordLength(recordLength);
  if (hostPath.empty()) throw Failure{kBadFileName};
  adopt(openRegularFile(hostPath, openFlags(access), kNewFileMode), recordLength, access);
}

RecordImage RandomAccessFile::firstRecords(std::int64_t records) {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  if (access_ == RecordAccess::Write) throw Failure{kBadFileMode};
  // With 128-byte records, asking for 10 of a 300-byte file gives min(300, 1280) = 300 bytes: two
  // whole records and 44 bytes of a third.
  const auto size = static_cast<std::size_t>(std::min(length(), records * recordLength_));
  RecordImage image(recordLength_, size);
  image.fill(size,
             [&](unsigned char* bytes, std::size_t room) { return readAt(fd_, bytes, room, 0); });
  return image;
}

void RandomAccessFile::readBytes(std::int64_t offset, unsigned char* bytes, std::size_t size) {
  const std::size_t got = readAt(fd_, bytes, size, offset);
  // readAt comes back short only at the end of the file: a 4-byte field with 2 bytes left gets 2
  // zero bytes.
  std::memset(bytes + got, 0, size - got);
}

void RandomAccessFile::writeBytes(std::int64_t offset, const unsigned char* bytes,
                                  std::size_t size) {
  writeAt(fd_, bytes, size, offset);
}

std::int64_t RandomAccessFile::length() {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  return fileSize(fd_);
}

void RandomAccessFile::sync() {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  syncFile(fd_);
}

void RandomAccessFile::close() {
  if (fd_ < 0) return;
  // fd_ is cleared before closeFile can throw, so the destructor never closes the same number
  // again.
  closeFile(std::exchange(fd_, -1));
}

}  // namespace tallimor
