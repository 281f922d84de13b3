// Windows-1252 is Latin-1 but for 0x80 to 0x9F, where Latin-1 has control
// characters and Windows-1252 has letters and signs: that row is a table,
// the rest are the Unicode characters of the same number.
#include "tool/text_encoding.h"

#include <array>
#include <cstdint>

#include "console/code_page.h"

namespace tallimor {
namespace {

constexpr char32_t kNone = U'\uFFFD';

constexpr std::array<char32_t, 32> kRow8And9{
    U'€', kNone, U'‚',  U'ƒ', U'„',  U'…',  U'†', U'‡',  U'ˆ', U'‰', U'Š',
    U'‹', U'Œ',  kNone, U'Ž', kNone, kNone, U'‘', U'’',  U'“', U'”', U'•',
    U'–', U'—',  U'˜',  U'™', U'š',  U'›',  U'œ', kNone, U'ž', U'Ÿ',
};

}  // namespace

std::string utf8FromWindows1252(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else if (byte < 0xA0) {
      appendUtf8(utf8, kRow8And9[byte - 0x80]);
    } else {
      appendUtf8(utf8, byte);
    }
  }
  return utf8;
}

std::string asUtf8(std::string_view text) {
  return isWellFormedUtf8(text) ? std::string(text) : utf8FromWindows1252(text);
}

}  // namespace tallimor
