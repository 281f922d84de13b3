// Checking UTF-8 by hand, byte by byte, so no library decides what a broken
// sequence means.
#include "report/shown_text.h"

#include <cstdint>

namespace tallimor {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The length of the well-formed character at the start of the bytes, 0 when
// there is none (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t characterLength(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0U) != 0x80U) return 0;
    code = (code << 6U) | (byte(i) & 0x3FU);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string shownText(std::string_view bytes, std::size_t most) {
  std::string text;
  std::size_t characters = 0;
  while (!bytes.empty()) {
    if (characters == most) return text + std::string(kEllipsis);
    const std::size_t length = characterLength(bytes);
    const auto lead = static_cast<std::uint8_t>(bytes.front());
    if (length == 0) {
      text += kReplacement;
    } else if (lead < 0x20 || lead == 0x7F) {
      text += ' ';
    } else {
      text.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length == 0 ? 1 : length);
    ++characters;
  }
  return text;
}

}  // namespace tallimor
