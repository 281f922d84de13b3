// The console's character set: bytes of console text shown as Unicode on a
// UTF-8 terminal, and typed Unicode characters turned back into bytes.
#pragma once

#include <cstdint>
#include <optional>

namespace tallimor {

// The character a byte of console text shows as (the old PC's code page;
// control bytes show as blanks).
char32_t glyphFor(std::uint8_t byte);

// The byte for a typed character, or nothing when the code page lacks it.
std::optional<std::uint8_t> byteFor(char32_t character);

}  // namespace tallimor
