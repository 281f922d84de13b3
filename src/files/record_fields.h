// The fields of a record file: fixed-length records numbered from 1, one
// little-endian field stored from the first byte of a record (a text may
// also start further in, behind another field). Bytes beyond the end read
// as zero, and a write beyond the end leaves zero bytes in the gap; only a
// field's own bytes are ever written. Where the bytes are kept (a file on
// the disk, an image in memory) is the business of the class below, Store,
// which gives isOpen(), readBytes and writeBytes; the fields are encoded
// here, byte by byte, so the layout is little-endian on any host.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/failure.h"

namespace tallimor {

enum class RecordAccess { Read, Write, ReadWrite };

// Refuses a record length no record file can have (1 to 32767).
void checkRecordLength(int recordLength);

template <typename Store>
class RecordFields {
 public:
  // Fields of record r; beyond the end they read as zero.
  std::int16_t readInteger(std::int64_t record) {
    std::array<unsigned char, kIntegerSize> bytes{};
    readField(record, bytes.data(), bytes.size());
    return static_cast<std::int16_t>(get16(bytes.data()));
  }
  float readSingle(std::int64_t record) {
    std::array<unsigned char, kSingleSize> bytes{};
    readField(record, bytes.data(), bytes.size());
    return std::bit_cast<float>(get16(bytes.data()) |
                                (std::uint32_t{get16(bytes.data() + 2)} << 16U));
  }
  // A text may start at byte `at` of its record, behind another field.
  std::string readText(std::int64_t record, std::size_t at = 0) {
    std::array<unsigned char, kTextLengthSize> lengthBytes{};
    readField(record, lengthBytes.data(), lengthBytes.size(), at);
    const std::size_t length = get16(lengthBytes.data());
    // A stored length the record cannot hold means the field is not a text.
    if (at + length + kTextLengthSize > static_cast<std::size_t>(recordLength_)) {
      throw Failure{kBadRecordLength};
    }
    std::string text(length, '\0');
    store().readBytes(
        (record - 1) * recordLength_ + static_cast<std::int64_t>(at + kTextLengthSize),
        reinterpret_cast<unsigned char*>(text.data()), length);
    return text;
  }

  // Writes exactly the field's bytes at the start of record r.
  void writeInteger(std::int64_t record, std::int16_t value) {
    std::array<unsigned char, kIntegerSize> bytes{};
    put16(bytes.data(), static_cast<std::uint16_t>(value));
    writeField(record, bytes.data(), bytes.size());
  }
  void writeSingle(std::int64_t record, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    std::array<unsigned char, kSingleSize> bytes{};
    put16(bytes.data(), static_cast<std::uint16_t>(bits & 0xFFFFU));
    put16(bytes.data() + 2, static_cast<std::uint16_t>(bits >> 16U));
    writeField(record, bytes.data(), bytes.size());
  }
  void writeText(std::int64_t record, std::string_view text, std::size_t at = 0) {
    // A text longer than its record is refused by fieldOffset before anything
    // is written, so the length below never loses bits.
    std::string bytes(kTextLengthSize + text.size(), '\0');
    auto* raw = reinterpret_cast<unsigned char*>(bytes.data());
    put16(raw, static_cast<std::uint16_t>(text.size()));
    if (!text.empty()) std::memcpy(raw + kTextLengthSize, text.data(), text.size());
    writeField(record, raw, bytes.size(), at);
  }

 protected:
  int recordLength_ = 0;
  RecordAccess access_ = RecordAccess::Read;

 private:
  static constexpr std::int64_t kLastRecord = 2147483647;  // record numbers are 32-bit
  static constexpr std::size_t kIntegerSize = 2;
  static constexpr std::size_t kSingleSize = 4;
  static constexpr std::size_t kTextLengthSize = 2;

  // Only the store itself derives from its fields.
  RecordFields() = default;
  friend Store;

  Store& store() { return static_cast<Store&>(*this); }

  // Stores the low 16 bits of a value, low byte first.
  static void put16(unsigned char* bytes, std::uint16_t value) {
    bytes[0] = static_cast<unsigned char>(value & 0xFFU);
    bytes[1] = static_cast<unsigned char>(value >> 8U);
  }
  // The 16-bit value stored low byte first.
  static std::uint16_t get16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8U));
  }

  // The byte offset of a record, checking the number and the field's size.
  std::int64_t fieldOffset(std::int64_t record, std::size_t fieldSize, std::size_t at) {
    if (!store().isOpen()) throw Failure{kBadFileNameOrNumber};
    if (record < 1 || record > kLastRecord) throw Failure{kBadRecordNumber};
    if (at + fieldSize > static_cast<std::size_t>(recordLength_)) throw Failure{kBadRecordLength};
    return (record - 1) * recordLength_ + static_cast<std::int64_t>(at);
  }
  // Reads a field's bytes, zero beyond the end.
  void readField(std::int64_t record, unsigned char* bytes, std::size_t size, std::size_t at = 0) {
    const std::int64_t offset = fieldOffset(record, size, at);
    if (access_ == RecordAccess::Write) throw Failure{kBadFileMode};
    store().readBytes(offset, bytes, size);
  }
  // Writes a field's bytes.
  void writeField(std::int64_t record, const unsigned char* bytes, std::size_t size,
                  std::size_t at = 0) {
    const std::int64_t offset = fieldOffset(record, size, at);
    if (access_ == RecordAccess::Read) throw Failure{kBadFileMode};
    store().writeBytes(offset, bytes, size);
  }
};

}  // namespace tallimor
