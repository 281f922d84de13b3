// Record files over a POSIX descriptor, with fields encoded byte by byte so
// the layout is little-endian on any host.
#include "files/record_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "console/failure.h"
#include "files/io_errors.h"

namespace tallimor {
namespace {

constexpr int kLongestRecord = 32767;
constexpr std::int64_t kLastRecord = 2147483647;  // record numbers are 32-bit
constexpr std::size_t kIntegerSize = 2;
constexpr std::size_t kSingleSize = 4;
constexpr std::size_t kTextLengthSize = 2;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask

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
  if (fd_ >= 0) osCalls().close(fd_);  // errors here have nobody to go to
}

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      recordLength_(other.recordLength_),
      access_(other.access_) {}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) osCalls().close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    recordLength_ = other.recordLength_;
    access_ = other.access_;
  }
  return *this;
}

void RandomAccessFile::open(const std::string& hostPath, int recordLength, RecordAccess access) {
  if (fd_ >= 0) throw Failure{kFileAlreadyOpen};
  checkRecordLength(recordLength);
  if (hostPath.empty()) throw Failure{kBadFileName};
  fd_ = openFile(hostPath, openFlags(access), kNewFileMode);
  recordLength_ = recordLength;
  access_ = access;
}

void RandomAccessFile::createNew(const std::string& hostPath, int recordLength,
                                 mode_t permissions) {
  if (fd_ >= 0) throw Failure{kFileAlreadyOpen};
  checkRecordLength(recordLength);
  fd_ = openFile(hostPath, O_RDWR | O_CREAT | O_EXCL, kNewFileMode);
  recordLength_ = recordLength;
  access_ = RecordAccess::ReadWrite;
  // Some file systems keep no permission bits; the file is usable regardless.
  osCalls().fchmod(fd_, permissions);
}

std::int64_t RandomAccessFile::fieldOffset(std::int64_t record, std::size_t fieldSize) const {
  if (fd_ < 0) throw Failure{kBadFileNameOrNumber};
  if (record < 1 || record > kLastRecord) throw Failure{kBadRecordNumber};
  if (fieldSize > static_cast<std::size_t>(recordLength_)) throw Failure{kBadRecordLength};
  return (record - 1) * recordLength_;
}

void RandomAccessFile::readField(std::int64_t record, unsigned char* bytes, std::size_t size) {
  const std::int64_t offset = fieldOffset(record, size);
  if (access_ == RecordAccess::Write) throw Failure{kBadFileMode};
  const std::size_t got = readAt(fd_, bytes, size, offset);
  std::memset(bytes + got, 0, size - got);
}

void RandomAccessFile::writeField(std::int64_t record, const unsigned char* bytes,
                                  std::size_t size) {
  const std::int64_t offset = fieldOffset(record, size);
  if (access_ == RecordAccess::Read) throw Failure{kBadFileMode};
  writeAt(fd_, bytes, size, offset);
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

std::string RandomAccessFile::readText(std::int64_t record) {
  std::array<unsigned char, kTextLengthSize> lengthBytes{};
  readField(record, lengthBytes.data(), lengthBytes.size());
  const std::size_t length = get16(lengthBytes.data());
  // A stored length the record cannot hold means the field is not a text.
  if (length + kTextLengthSize > static_cast<std::size_t>(recordLength_)) {
    throw Failure{kBadRecordLength};
  }
  std::string text(length, '\0');
  const std::size_t got =
      readAt(fd_, text.data(), length, (record - 1) * recordLength_ + kTextLengthSize);
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(got), text.end(), '\0');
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

void RandomAccessFile::writeText(std::int64_t record, std::string_view text) {
  // A text longer than its record is refused by fieldOffset before anything is
  // written, so the length below never loses bits.
  std::string bytes(kTextLengthSize + text.size(), '\0');
  auto* raw = reinterpret_cast<unsigned char*>(bytes.data());
  put16(raw, static_cast<std::uint16_t>(text.size()));
  std::memcpy(raw + kTextLengthSize, text.data(), text.size());
  writeField(record, raw, bytes.size());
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
  closeFile(std::exchange(fd_, -1));
}

}  // namespace tallimor
