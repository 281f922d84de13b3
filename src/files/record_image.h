// A record file's bytes held in memory: a whole file is encoded here and
// handed to the disk in one write, or read from it in one read and decoded
// here, instead of one system call per field.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "files/record_fields.h"

namespace tallimor {

class RecordImage final : public RecordFields<RecordImage> {
 public:
  // An empty image, with room for `room` bytes before it has to move.
  explicit RecordImage(int recordLength, std::size_t room = 0);

  bool isOpen() const { return true; }
  // Every byte of the image, in order.
  std::string_view bytes() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
  }
  // Makes the image size bytes long, for a reader to fill all of them;
  // fills: the bytes the reader put there, the image ending after them.
  template <typename Fill>
  void fill(std::size_t size, const Fill& fills) {
    bytes_.resize(size);
    bytes_.resize(fills(bytes_.data(), size));
  }

 private:
  friend class RecordFields<RecordImage>;

  // Copies size bytes at offset, zero beyond the end. A field held whole is
  // copied in one move of its fixed size, as the fields are read one by one.
  void readBytes(std::int64_t offset, unsigned char* bytes, std::size_t size) const {
    const auto from = static_cast<std::size_t>(offset);
    if (from <= bytes_.size() && size <= bytes_.size() - from) {
      std::memcpy(bytes, bytes_.data() + from, size);
      return;
    }
    const std::size_t held = from < bytes_.size() ? bytes_.size() - from : 0;
    if (held > 0) std::memcpy(bytes, bytes_.data() + from, held);
    std::memset(bytes + held, 0, size - held);
  }
  // Puts size bytes at offset, the image growing with zero bytes as needed.
  void writeBytes(std::int64_t offset, const unsigned char* bytes, std::size_t size) {
    const auto at = static_cast<std::size_t>(offset);
    if (bytes_.size() < at + size) bytes_.resize(at + size, 0);
    std::memcpy(bytes_.data() + at, bytes, size);
  }

  std::vector<unsigned char> bytes_;
};

}  // namespace tallimor
