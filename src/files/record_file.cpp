// Record files over a POSIX descriptor, with fields encoded byte by byte so
// the layout is little-endian on any host.
#include "files/record_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "console/failure.h"
#include "files/io_errors.h"
#include "system/memory_file.h"

namespace tallimor {
namespace {

constexpr int kLongestRecord = 32767;
constexpr std::int64_t kLastRecord = 2147483647;  // record numbers are 32-bit
constexpr std::size_t kIntegerSize = 2;
constexpr std::size_t kSingleSize = 4;
constexpr std::size_t kTextLengthSize = 2;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
// The gathered run is handed over once it reaches this size; a field further
// than kLongestGap past the run's end is written at once, leaving a hole.
constexpr std::size_t kGatherLimit = std::size_t{256} * 1024;
constexpr std::int64_t kLongestGap = std::int64_t{64} * 1024;
// How much of the file one read brings into the window.
constexpr std::size_t kWindowSize = std::size_t{256} * 1024;

// Copies a field's bytes; the sizes of the integer and single fields are
// copied as such rather than through a call.
void copyField(unsigned char* to, const unsigned char* from, std::size_t size) {
  if (size == kSingleSize) {
    std::memcpy(to, from, kSingleSize);
  } else if (size == kIntegerSize) {
    std::memcpy(to, from, kIntegerSize);
  } else {
    std::memcpy(to, from, size);
  }
}

// Stores the low 16 bits of a value, low byte first.
void put16(unsigned char* bytes, std::uint16_t value) {
  bytes[0] = static_cast<unsigned char>(value & 0xFFU);
  bytes[1] = static_cast<unsigned char>(value >> 8U);
}

// The 16-bit value stored low byte first.
std::uint16_t get16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8U));
}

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

// Refuses a record length no record file can have.
void checkRecordLength(int recordLength) {
  if (recordLength < 1 || recordLength > kLongestRecord) throw Failure{kBadRecordLength};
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
  releaseDescriptor();
}

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      ownsDescriptor_(other.ownsDescriptor_),
      recordLength_(other.recordLength_),
      access_(other.access_),
      diskKnown_(other.diskKnown_),
      gathers_(other.gathers_),
      diskEnd_(other.diskEnd_),
      gathered_(std::move(other.gathered_)),
      window_(std::move(other.window_)),
      windowStart_(other.windowStart_),
      windowHeld_(other.windowHeld_),
      windowReachesEnd_(other.windowReachesEnd_) {
  other.resetBuffers();
}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      try {
        writeGathered();
      } catch (...) {
      }
      releaseDescriptor();
    }
    fd_ = std::exchange(other.fd_, -1);
    ownsDescriptor_ = other.ownsDescriptor_;
    recordLength_ = other.recordLength_;
    access_ = other.access_;
    diskKnown_ = other.diskKnown_;
    gathers_ = other.gathers_;
    diskEnd_ = other.diskEnd_;
    gathered_ = std::move(other.gathered_);
    window_ = std::move(other.window_);
    windowStart_ = other.windowStart_;
    windowHeld_ = other.windowHeld_;
    windowReachesEnd_ = other.windowReachesEnd_;
    other.resetBuffers();
  }
  return *this;
}

void RandomAccessFile::resetBuffers() {
  diskKnown_ = false;
  gathers_ = false;
  diskEnd_ = 0;
  gathered_.clear();
  windowStart_ = 0;
  windowHeld_ = 0;
  windowReachesEnd_ = false;
}

void RandomAccessFile::adopt(int fd, int recordLength, RecordAccess access) {
  fd_ = fd;
  ownsDescriptor_ = true;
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

void RandomAccessFile::useDescriptor(int fd, int recordLength) {
  if (fd_ >= 0) throw Failure{kFileAlreadyOpen};
  checkRecordLength(recordLength);
  adopt(fd, recordLength, RecordAccess::ReadWrite);
  ownsDescriptor_ = false;
}

void RandomAccessFile::createInMemory(int recordLength) {
  if (fd_ >= 0) throw Failure{kFileAlreadyOpen};
  checkRecordLength(recordLength);
  const int fd = openMemoryFile();
  if (fd < 0) throw osFailure(errno);
  adopt(fd, recordLength, RecordAccess::ReadWrite);
}

std::string RandomAccessFile::contents() {
  std::string bytes(static_cast<std::size_t>(length()), '\0');
  bytes.resize(readAt(fd_, bytes.data(), bytes.size(), 0));
  return bytes;
}

std::int64_t RandomAccessFile::fieldOffset(std::int64_t record, std::size_t fieldSize,
                                           std::size_t at) const {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  if (record < 1 || record > kLastRecord) throw Failure{kBadRecordNumber};
  if (at + fieldSize > static_cast<std::size_t>(recordLength_)) throw Failure{kBadRecordLength};
  return (record - 1) * recordLength_ + static_cast<std::int64_t>(at);
}

void RandomAccessFile::readBytes(std::int64_t offset, unsigned char* bytes, std::size_t size) {
  writeGathered();
  if (size > kWindowSize) {
    const std::size_t got = readAt(fd_, bytes, size, offset);
    std::memset(bytes + got, 0, size - got);
    return;
  }
  const auto windowEnd = windowStart_ + static_cast<std::int64_t>(windowHeld_);
  const bool inWindow =
      offset >= windowStart_ &&
      (windowReachesEnd_ || offset + static_cast<std::int64_t>(size) <= windowEnd);
  if (!inWindow) {
    windowHeld_ = 0;  // kept empty should the read fail
    windowReachesEnd_ = false;
    if (window_.size() != kWindowSize) window_.resize(kWindowSize);
    const std::size_t got = readAt(fd_, window_.data(), kWindowSize, offset);
    windowStart_ = offset;
    windowHeld_ = got;
    windowReachesEnd_ = got < kWindowSize;
  }
  const std::int64_t from = offset - windowStart_;
  const auto held = static_cast<std::size_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(windowHeld_) - from, 0, static_cast<std::int64_t>(size)));
  if (held > 0) copyField(bytes, window_.data() + from, held);
  std::memset(bytes + held, 0, size - held);
}

void RandomAccessFile::readField(std::int64_t record, unsigned char* bytes, std::size_t size,
                                 std::size_t at) {
  const std::int64_t offset = fieldOffset(record, size, at);
  if (access_ == RecordAccess::Write) throw Failure{kBadFileMode};
  // Most fields lie inside the window: copied without further ado.
  const std::int64_t from = offset - windowStart_;
  if (gathered_.empty() && from >= 0 &&
      from + static_cast<std::int64_t>(size) <= static_cast<std::int64_t>(windowHeld_)) {
    copyField(bytes, window_.data() + from, size);
    return;
  }
  readBytes(offset, bytes, size);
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
    if (gathered_.capacity() == 0) gathered_.reserve(kGatherLimit + kLongestGap);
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

void RandomAccessFile::writeField(std::int64_t record, const unsigned char* bytes, std::size_t size,
                                  std::size_t at) {
  const std::int64_t offset = fieldOffset(record, size, at);
  if (access_ == RecordAccess::Read) throw Failure{kBadFileMode};
  windowHeld_ = 0;
  windowReachesEnd_ = false;
  if (gathered_.size() >= kGatherLimit) writeGathered();
  if (gather(offset, bytes, size)) return;
  writeGathered();
  writeAt(fd_, bytes, size, offset);
  diskEnd_ = std::max(diskEnd_, offset + static_cast<std::int64_t>(size));
}

std::int16_t RandomAccessFile::readInteger(std::int64_t record) {
  std::array<unsigned char, kIntegerSize> bytes{};
  readField(record, bytes.data(), bytes.size());
  return static_cast<std::int16_t>(get16(bytes.data()));
}

float RandomAccessFile::readSingle(std::int64_t record) {
  std::array<unsigned char, kSingleSize> bytes{};
  readField(record, bytes.data(), bytes.size());
  const std::uint32_t bits = get16(bytes.data()) | (std::uint32_t{get16(bytes.data() + 2)} << 16U);
  return std::bit_cast<float>(bits);
}

std::string RandomAccessFile::readText(std::int64_t record, std::size_t at) {
  std::array<unsigned char, kTextLengthSize> lengthBytes{};
  readField(record, lengthBytes.data(), lengthBytes.size(), at);
  const std::size_t length = get16(lengthBytes.data());
  // A stored length the record cannot hold means the field is not a text.
  if (at + length + kTextLengthSize > static_cast<std::size_t>(recordLength_)) {
    throw Failure{kBadRecordLength};
  }
  std::string text(length, '\0');
  readBytes((record - 1) * recordLength_ + static_cast<std::int64_t>(at + kTextLengthSize),
            reinterpret_cast<unsigned char*>(text.data()), length);
  return text;
}

void RandomAccessFile::writeInteger(std::int64_t record, std::int16_t value) {
  std::array<unsigned char, kIntegerSize> bytes{};
  put16(bytes.data(), static_cast<std::uint16_t>(value));
  writeField(record, bytes.data(), bytes.size());
}

void RandomAccessFile::writeSingle(std::int64_t record, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  std::array<unsigned char, kSingleSize> bytes{};
  put16(bytes.data(), static_cast<std::uint16_t>(bits & 0xFFFFU));
  put16(bytes.data() + 2, static_cast<std::uint16_t>(bits >> 16U));
  writeField(record, bytes.data(), bytes.size());
}

void RandomAccessFile::writeText(std::int64_t record, std::string_view text, std::size_t at) {
  // A text longer than its record is refused by fieldOffset before anything is
  // written, so the length below never loses bits.
  std::string bytes(kTextLengthSize + text.size(), '\0');
  auto* raw = reinterpret_cast<unsigned char*>(bytes.data());
  put16(raw, static_cast<std::uint16_t>(text.size()));
  std::memcpy(raw + kTextLengthSize, text.data(), text.size());
  writeField(record, raw, bytes.size(), at);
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

void RandomAccessFile::releaseDescriptor() {
  const int fd = std::exchange(fd_, -1);
  if (fd >= 0 && ownsDescriptor_) osCalls().close(fd);
}

void RandomAccessFile::close() {
  if (fd_ < 0) return;
  try {
    writeGathered();
  } catch (...) {
    releaseDescriptor();
    resetBuffers();
    throw;
  }
  resetBuffers();
  if (!ownsDescriptor_) {
    fd_ = -1;
    return;
  }
  closeFile(std::exchange(fd_, -1));
}

}  // namespace tallimor
