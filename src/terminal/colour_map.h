// The 16 text colours on terminals of 8, 16 and 256 colours.
#pragma once

namespace tallimor {

struct TerminalColour {
  short index;  // the terminal's colour number
  bool bold;    // bright foregrounds on 8-colour terminals
};

// The terminal colour for text colour 0-15 as a foreground or background,
// on a terminal with the given number of colours. On 256 colours the old
// palette's exact shades are used, so light grey, green, red and yellow look
// the same whatever the terminal's theme makes of its first 16 colours.
TerminalColour terminalColour(int textColour, bool background, int terminalColours);

}  // namespace tallimor
