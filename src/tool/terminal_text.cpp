// Control characters shown as "?", and widths by the system's table of
// character widths, the one terminals themselves go by.
#include "tool/terminal_text.h"

#include <locale.h>
#include <wchar.h>

#include <cstdint>

#include "console/code_page.h"

namespace tallimor {
namespace {

constexpr char kShownControl = '?';

// Tells whether the character is a control character of C0, DEL or C1.
bool isControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// The character at the start of the text and its length; a byte that is no
// part of a well-formed character stands for itself with length 0.
std::pair<char32_t, std::size_t> firstCharacter(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text.front());
  if (lead < 0x80) return {lead, 1};
  if (const auto decoded = utf8Character(text)) return *decoded;
  return {lead, 0};
}

// The columns of one printable character under the C.UTF-8 table of widths,
// or 1 where the system has none.
std::size_t characterColumns(char32_t character) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (character < 0x80 || utf8 == static_cast<locale_t>(nullptr)) return 1;
  const locale_t before = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(character));
  uselocale(before);
  return width < 0 ? 1 : static_cast<std::size_t>(width);
}

}  // namespace

std::string shownOnTerminal(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto [character, length] = firstCharacter(text);
    if (length == 0 || isControl(character)) {
      shown += kShownControl;
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return shown;
}

std::size_t columnsOf(std::string_view text) {
  std::size_t columns = 0;
  while (!text.empty()) {
    const auto [character, length] = firstCharacter(text);
    columns += length == 0 ? 1 : characterColumns(character);
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return columns;
}

std::string paddedToColumns(const std::string& text, std::size_t columns, bool alignRight) {
  const std::size_t taken = columnsOf(text);
  if (taken >= columns) return text;
  const std::string blanks(columns - taken, ' ');
  return alignRight ? blanks + text : text + blanks;
}

}  // namespace tallimor
