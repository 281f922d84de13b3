// The upper half of the PC code page 437, as Unicode, and UTF-8 both ways.
#include "console/code_page.h"

#include <array>
#include <utility>

namespace tallimor {
namespace {

// Converts between bytes of console text, Unicode characters and UTF-8, with one constant table
// for both directions: a byte of 128 or more is looked up at its value less 128, and the way back
// searches the table. One strict decoder serves the UTF-8 check, the conversion to console text
// and the case folding; each moves on by the length it returns and decides for itself what a
// malformed byte means. Letter case is worked out on Unicode characters and carried back to a byte
// only where the table holds the result.
constexpr std::array<char32_t, 128> kUpperHalf{
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

}  // namespace

// Not reversible for control bytes: 7 gives a blank, and byteFor turns that into 32.
char32_t glyphFor(std::uint8_t byte) {
  if (byte < 32 || byte == 127) return U' ';
  if (byte < 128) return byte;
  return kUpperHalf[byte - 128];
}

std::optional<std::uint8_t> byteFor(char32_t character) {
  if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
  // The position gives the byte: ü stands at index 1, so it becomes 129. Control characters and
  // 127 match neither this table nor the range above and give nothing.
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == character) return static_cast<std::uint8_t>(128 + i);
  }
  return std::nullopt;
}

// The value alone sets the length, and surrogates or values past U+10FFFF are not refused, so
// callers pass valid characters. For ü, U+00FC, the two bytes are 0xC3 and 0xBC.
void appendUtf8(std::string& text, char32_t character) {
  const auto put = [&text](char32_t bits) { text += static_cast<char>(bits); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

std::string utf8FromConsoleText(std::string_view text) {
  std::string utf8;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Control bytes are copied here and kept from glyphFor, which would turn a line break into a
    // blank.
    if (byte < 0x80) {
      utf8 += c;
    } else {
      appendUtf8(utf8, glyphFor(byte));
    }
  }
  return utf8;
}

std::optional<std::pair<char32_t, std::size_t>> utf8Character(std::string_view text) {
  // Reads the first byte unchecked, so the text must not be empty.
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  char32_t lowest = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms; leads above 0xF4
  // would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  // The shift leaves just the lead's value bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. With
  // 0xC3 0xBC that is 3, then 3 * 64 + 0x3C = 0xFC, ü.
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    character = (character << 6) | (next & 0x3F);
  }
  // Lead and continuation bytes can look right and still be wrong together: 0xE0 0x80 0x80 decodes
  // to 0, below 0x800, and 0xED 0xA0 0x80 to the surrogate U+D800.
  if (character < lowest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
    return std::nullopt;
  }
  return std::pair{character, length};
}

bool isWellFormedUtf8(std::string_view text) {
  while (!text.empty()) {
    if (static_cast<std::uint8_t>(text[0]) < 0x80) {
      text.remove_prefix(1);
    } else if (const auto decoded = utf8Character(text)) {
      text.remove_prefix(decoded->second);
    } else {
      return false;
    }
  }
  return true;
}

std::string consoleTextFromUtf8(std::string_view text) {
  std::string console;
  while (!text.empty()) {
    if (static_cast<std::uint8_t>(text[0]) < 0x80) {
      console += text[0];
      text.remove_prefix(1);
    } else if (const auto decoded = utf8Character(text)) {
      const std::optional<std::uint8_t> byte = byteFor(decoded->first);
      console += byte ? static_cast<char>(*byte) : '?';
      text.remove_prefix(decoded->second);
    } else {
      // Skips one byte only, so a good character right after a broken lead survives: 0xC3 followed
      // by A gives "?A".
      console += '?';
      text.remove_prefix(1);
    }
  }
  return console;
}

namespace {

constexpr char32_t kLatinCapitals = U'\u00C0';  // to U+00DE, but for U+00D7
constexpr char32_t kLatinSmalls = U'\u00E0';    // to U+00FE, but for U+00F7
constexpr char32_t kGreekCapitals = U'\u0391';  // to U+03A9, but for U+03A2
constexpr char32_t kGreekSmalls = U'\u03B1';    // to U+03C9; U+03C2 is final sigma
constexpr char32_t kCaseDistance = 0x20;        // between a capital and its small letter

}  // namespace

char32_t capitalLetter(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - kCaseDistance;
  if (c >= kLatinSmalls && c <= U'\u00FE' && c != U'\u00F7') return c - kCaseDistance;
  if (c == U'\u00FF') return U'\u0178';
  if (c == U'\u00B5') return U'\u039C';
  // Has to precede the range test below, where final sigma less 0x20 would give U+03A2, which is
  // no letter.
  if (c == U'\u03C2') return U'\u03A3';
  if (c >= kGreekSmalls && c <= U'\u03C9') return c - kCaseDistance;
  return c;
}

char32_t smallLetter(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + kCaseDistance;
  if (c >= kLatinCapitals && c <= U'\u00DE' && c != U'\u00D7') return c + kCaseDistance;
  if (c == U'\u0178') return U'\u00FF';
  // Micro sign and Greek mu meet in U+03BC, as both sigmas meet in U+03C3 below, so names
  // differing only in these fold alike.
  if (c == U'\u00B5') return U'\u03BC';
  if (c == U'\u03C2') return U'\u03C3';
  if (c >= kGreekCapitals && c <= U'\u03A9' && c != U'\u03A2') return c + kCaseDistance;
  return c;
}

namespace {

// The byte of the letter's other case, when the code page holds it.
char otherCase(char byte, char32_t (*toCase)(char32_t)) {
  const auto code = static_cast<std::uint8_t>(byte);
  if (code < 32 || code == 127) return byte;  // control bytes show as blanks
  const char32_t glyph = glyphFor(code);
  const char32_t other = toCase(glyph);
  if (other == glyph) return byte;
  // ü, byte 129, becomes Ü, byte 154; â keeps its byte because the table has no Â. One byte always
  // yields one byte, so console text keeps its length.
  const std::optional<std::uint8_t> found = byteFor(other);
  return found ? static_cast<char>(*found) : byte;
}

}  // namespace

char consoleCapital(char byte) { return otherCase(byte, capitalLetter); }
char consoleSmall(char byte) { return otherCase(byte, smallLetter); }

std::string consoleCapitals(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals) c = consoleCapital(c);
  return capitals;
}

std::string caseFolded(std::string_view text) {
  std::string folded;
  // The exact size: each case pair lies within the same UTF-8 length, one byte for ASCII, two for
  // the Latin and Greek letters.
  folded.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    if (byte < 0x80) {
      folded += static_cast<char>(smallLetter(byte));
      text.remove_prefix(1);
    } else if (const auto decoded = utf8Character(text)) {
      appendUtf8(folded, smallLetter(decoded->first));
      text.remove_prefix(decoded->second);
    } else {
      // Kept rather than replaced, so names that differ in malformed bytes stay different.
      folded += text[0];
      text.remove_prefix(1);
    }
  }
  return folded;
}

}  // namespace tallimor
