// The colour table behind terminalColour.
#include "terminal/colour_map.h"

namespace tallimor {
namespace {

// The text colours in the old order (black, blue, green, cyan, red, magenta,
// brown, light grey) against the terminal's order (black, red, green,
// yellow, blue, magenta, cyan, white).
constexpr short kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The nearest colours of the 256-colour cube to the old palette.
constexpr short k256Of[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};

}  // namespace

TerminalColour terminalColour(int textColour, bool background, int terminalColours) {
  textColour &= 15;
  const bool bright = textColour >= 8;
  const short ansi = kAnsiOf[textColour & 7];
  if (terminalColours >= 256) return {k256Of[textColour], false};
  if (terminalColours >= 16) return {static_cast<short>(ansi + (bright ? 8 : 0)), false};
  return {ansi, bright && !background};
}

}  // namespace tallimor
