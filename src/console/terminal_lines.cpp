// Lines for the terminal outside the screens, with no control character.
#include "console/terminal_lines.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "console/code_page.h"

namespace tallimor {

// Maps byte by byte through glyphFor. A byte from 128 on can take several UTF-8 bytes, so the
// reserve is only a starting size.
std::string utf8AsShown(std::string_view consoleText) {
  std::string shown;
  shown.reserve(consoleText.size());
  for (const char c : consoleText) appendUtf8(shown, glyphFor(static_cast<std::uint8_t>(c)));
  return shown;
}

std::string terminalLines(std::string_view utf8, bool utf8Terminal) {
  std::string lines;
  lines.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto lead = static_cast<std::uint8_t>(utf8[0]);
    // ASCII, control bytes included, is decoded here as itself with length 1; only a lead byte
    // from 0x80 on goes to utf8Character.
    const auto decoded = lead < 0x80 ? std::optional{std::pair{char32_t{lead}, std::size_t{1}}}
                                     : utf8Character(utf8);
    if (!decoded) {
      lines += '?';
      // Only one byte is dropped, so reading resumes at the very next one: a stray 0xFF before "A"
      // gives "?A".
      utf8.remove_prefix(1);
      continue;
    }
    const char32_t c = decoded->first;
    // Tested before the control range, which would otherwise turn the line end into a blank.
    if (c == U'\n') {
      lines += '\n';
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      lines += ' ';
    } else if (c >= 0x80 && !utf8Terminal) {
      lines += '?';
    } else {
      lines.append(utf8.substr(0, decoded->second));
    }
    utf8.remove_prefix(decoded->second);
  }
  return lines;
}

}  // namespace tallimor
