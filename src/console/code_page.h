// The console's character set: bytes of console text shown as Unicode on a
// UTF-8 terminal, typed Unicode characters turned back into bytes, and
// console text to and from UTF-8, as names cross into the file system.
// Pure data and conversions: no terminal is needed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tallimor {

// The character a byte of console text shows as (the old PC's code page;
// control bytes show as blanks).
char32_t glyphFor(std::uint8_t byte);

// The byte for a typed character, or nothing when the code page lacks it.
std::optional<std::uint8_t> byteFor(char32_t character);

// Appends the character to the text in UTF-8.
void appendUtf8(std::string& text, char32_t character);

// The character of the well-formed UTF-8 sequence at the start of the text
// (of at least 2 bytes, its lead byte 0x80 or above) and its length; nothing
// when the bytes there are none: a stray or a missing continuation byte, an
// overlong form, a surrogate or a value beyond U+10FFFF.
std::optional<std::pair<char32_t, std::size_t>> utf8Character(std::string_view text);

// Console text in UTF-8: bytes below 128 as they are, each other byte as the
// character it shows as.
std::string utf8FromConsoleText(std::string_view text);

// UTF-8 text as console text: bytes below 128 as they are, each other
// character as its byte, or "?" when the code page lacks it; each byte that
// is no part of a well-formed UTF-8 character is a "?" too.
std::string consoleTextFromUtf8(std::string_view text);

}  // namespace tallimor
