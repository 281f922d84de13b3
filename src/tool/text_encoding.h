// The text of a spreadsheet's file in UTF-8, whether the spreadsheet saved it
// in UTF-8 or in the 8-bit code page of western Windows (Windows-1252, of
// which Latin-1's letters are a part), as LibreOffice does by default.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

// The name the tool gives the 8-bit code page it reads.
inline constexpr std::string_view kEightBitEncoding = "Windows-1252 (Latin-1)";

// The text in UTF-8, its bytes read as Windows-1252: bytes below 128 as they
// are, each other byte as its character (U+FFFD for the five it lacks).
std::string utf8FromWindows1252(std::string_view text);

// The text as it is when it is well-formed UTF-8, else read as Windows-1252.
std::string asUtf8(std::string_view text);

}  // namespace tallimor
