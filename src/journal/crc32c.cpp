// CRC-32C a byte at a time, from a table made when the program is built.
#include "journal/crc32c.h"

#include <array>

namespace tallimor {
namespace {

constexpr std::uint32_t kReflectedPolynomial = 0x82F63B78;

// The CRC of each byte value on its own, before the final inversion.
constexpr std::array<std::uint32_t, 256> kTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1U) != 0 ? kReflectedPolynomial : 0);
    table[byte] = crc;
  }
  return table;
}();

}  // namespace

std::uint32_t crc32c(std::span<const unsigned char> bytes, std::uint32_t before) {
  std::uint32_t crc = ~before;
  for (const unsigned char byte : bytes) crc = kTable[(crc ^ byte) & 0xFFU] ^ (crc >> 8);
  return ~crc;
}

}  // namespace tallimor
