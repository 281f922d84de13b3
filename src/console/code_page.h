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

// Tells whether the bytes are well-formed UTF-8 (ASCII is).
bool isWellFormedUtf8(std::string_view text);

// Console text in UTF-8: bytes below 128 as they are, each other byte as the
// character it shows as.
std::string utf8FromConsoleText(std::string_view text);

// UTF-8 text as console text: bytes below 128 as they are, each other
// character as its byte, or "?" when the code page lacks it; each byte that
// is no part of a well-formed UTF-8 character is a "?" too.
std::string consoleTextFromUtf8(std::string_view text);

// Letter case. The letters of the code page are those of Latin-1 and a few
// Greek ones; each has its other case there or in those two blocks.

// The capital of a letter (A for a, Ü for ü, Σ for σ and ς), also where the
// code page lacks it (Â for â); any other character as it is.
char32_t capitalLetter(char32_t character);
// The small letter of a capital (a for A, ü for Ü, ÿ for Ÿ); µ, the one
// letter with two small forms, as the Greek μ; any other character as it is.
char32_t smallLetter(char32_t character);

// A byte of console text with its letter in the other case, where the code
// page holds that letter; any other byte as it is.
char consoleCapital(char byte);
char consoleSmall(char byte);

// Console text with each letter in capitals where the code page holds the
// capital ("klasse ü" gives "KLASSE Ü", "é" "É", "â" stays): the capitals a
// typed file name is turned into.
std::string consoleCapitals(std::string_view text);

// UTF-8 text with each letter of the code page's blocks as its small letter,
// to compare names without regard to case ("KLASSE Ü.TMF" and "klasse
// ü.tmf" fold alike); bytes that are no well-formed character stay as they
// are.
std::string caseFolded(std::string_view text);

}  // namespace tallimor
