// Record files over a POSIX descriptor.
#include "files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "console/failure.h"
#include "files/io_errors.h"

namespace tallimor {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
// The gathered run is handed over once it reaches this size; a field further
// than kLongestGap past the run's end is written at once, leaving a hole.
constexpr std::size_t kGatherLimit = std::size_t{256} * 1024;
constexpr std::int64_t kLongestGap = std::int64_t{64} * 1024;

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
  if (fd_ < 0) return;
  // Errors here have nobody to go to; what can be written still is.
  try {
    writeGathered();
  } catch (...) {
  }
  osCalls().close(fd_);
}

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : RecordFields(other),
      fd_(std::exchange(other.fd_, -1)),
      diskKnown_(other.diskKnown_),
      gathers_(other.gathers_),
      diskEnd_(other.diskEnd_),
      gathered_(std::move(other.gathered_)) {
  other.resetBuffers();
}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      try {
        writeGathered();
      } catch (...) {
      }
      osCalls().close(fd_);
    }
    RecordFields::operator=(other);
    fd_ = std::exchange(other.fd_, -1);
    diskKnown_ = other.diskKnown_;
    gathers_ = other.gathers_;
    diskEnd_ = other.diskEnd_;
    gathered_ = std::move(other.gathered_);
    other.resetBuffers();
  }
  return *this;
}

void RandomAccessFile::resetBuffers() {
  diskKnown_ = false;
  gathers_ = false;
  diskEnd_ = 0;
  gathered_.clear();
}

void RandomAccessFile::adopt(int fd, int recordLength, RecordAccess access) {
  fd_ = fd;
  recordLength_ = recordLength;
  access_ = access;
  resetBuffers();
}

void RandomAccessFile::open(const std::string& hostPath, int recordLength, RecordAccess access) {
  if (fd_ >= 0) throw Failure{kFileAlreadyOpen};
  checkRecordLength(recordLength);
  if (hostPath.empty()) throw Failure{kBadFileName};
  adopt(openRegularFile(hostPath, openFlags(access), kNewFileMode), recordLength, access);
}

void RandomAccessFile::createNew(const std::string& hostPath, int recordLength,
                                 mode_t permissions) {
  if (fd_ >= 0) throw Failure{kFileAlreadyOpen};
  checkRecordLength(recordLength);
  adopt(openRegularFile(hostPath, O_RDWR | O_CREAT | O_EXCL, kNewFileMode), recordLength,
        RecordAccess::ReadWrite);
  // Some file systems keep no permission bits; the file is usable regardless.
  osCalls().fchmod(fd_, permissions);
}

RecordImage RandomAccessFile::firstRecords(std::int64_t records) {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  if (access_ == RecordAccess::Write) throw Failure{kBadFileMode};
  const auto size = static_cast<std::size_t>(std::min(length(), records * recordLength_));
  RecordImage image(recordLength_, size);
  image.fill(size,
             [&](unsigned char* bytes, std::size_t room) { return readAt(fd_, bytes, room, 0); });
  return image;
}

void RandomAccessFile::readBytes(std::int64_t offset, unsigned char* bytes, std::size_t size) {
  writeGathered();
  const std::size_t got = readAt(fd_, bytes, size, offset);
  std::memset(bytes + got, 0, size - got);
}

bool RandomAccessFile::gather(std::int64_t offset, const unsigned char* bytes, std::size_t size) {
  if (!diskKnown_) {
    struct stat info {};
    if (osCalls().fstat(fd_, &info) != 0) return false;  // the write itself will say more
    gathers_ = S_ISREG(info.st_mode);
    diskEnd_ = static_cast<std::int64_t>(info.st_size);
    diskKnown_ = true;
  }
  if (!gathers_ || offset < diskEnd_) return false;
  const auto start = static_cast<std::size_t>(offset - diskEnd_);
  if (start > gathered_.size() + kLongestGap || start + size > kGatherLimit + kLongestGap) {
    return false;
  }
  try {
    if (start + size > gathered_.size()) gathered_.resize(start + size);
  } catch (const std::bad_alloc&) {
    return false;  // short of memory the field is written at once
  }
  std::memcpy(gathered_.data() + start, bytes, size);
  return true;
}

void RandomAccessFile::writeGathered() {
  if (gathered_.empty()) return;
  const std::int64_t at = diskEnd_;
  diskEnd_ += static_cast<std::int64_t>(gathered_.size());
  try {
    writeAt(fd_, gathered_.data(), gathered_.size(), at);
  } catch (...) {
    gathered_.clear();  // a failed write is not tried again
    throw;
  }
  gathered_.clear();
}

void RandomAccessFile::writeBytes(std::int64_t offset, const unsigned char* bytes,
                                  std::size_t size) {
  if (gathered_.size() >= kGatherLimit) writeGathered();
  if (gather(offset, bytes, size)) return;
  writeGathered();
  writeAt(fd_, bytes, size, offset);
  diskEnd_ = std::max(diskEnd_, offset + static_cast<std::int64_t>(size));
}

std::int64_t RandomAccessFile::length() {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  writeGathered();
  return fileSize(fd_);
}

void RandomAccessFile::sync() {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  writeGathered();
  syncFile(fd_);
}

void RandomAccessFile::close() {
  if (fd_ < 0) return;
  try {
    writeGathered();
  } catch (...) {
    osCalls().close(std::exchange(fd_, -1));
    resetBuffers();
    throw;
  }
  resetBuffers();
  closeFile(std::exchange(fd_, -1));
}

}  // namespace tallimor
