// The upper half of the PC code page 437, as Unicode.
#include "terminal/code_page.h"

#include <array>

namespace tallimor {
namespace {

// Maps bytes 128 to 255 to Unicode by their place in one table, and characters back to bytes by
// searching the same table. Entry i stands for byte 128 + i, so the order of the entries is the
// mapping itself; ASCII needs no table.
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

char32_t glyphFor(std::uint8_t byte) {
  if (byte < 32 || byte == 127) return U' ';
  if (byte < 128) return byte;
  // Byte 130 takes entry 2, é.
  return kUpperHalf[byte - 128];
}

std::optional<std::uint8_t> byteFor(char32_t character) {
  // Control characters and 127 fail this test and are not in the table either, so they give
  // nothing, though glyphFor shows their bytes as blanks.
  if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    // The last i is 127, giving 255, so the sum fits a byte.
    if (kUpperHalf[i] == character) return static_cast<std::uint8_t>(128 + i);
  }
  return std::nullopt;
}

}  // namespace tallimor
