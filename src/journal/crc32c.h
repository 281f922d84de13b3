// CRC-32C (Castagnoli, the polynomial 0x1EDC6F41 in its reflected form
// 0x82F63B78), the checksum the list journal's records carry: a standard
// one, so that a record's bytes can be checked by any tool that knows it.
#pragma once

#include <cstdint>
#include <span>

namespace tallimor {

// The CRC-32C of the bytes; given the CRC of the bytes before them, the CRC
// of both together, so crc32c(b, crc32c(a)) is the CRC of a followed by b.
std::uint32_t crc32c(std::span<const unsigned char> bytes, std::uint32_t before = 0);

}  // namespace tallimor
