// Text the program writes to the terminal outside its screens: the lines said
// after the full-screen part has ended (or before it could start). Names in
// them come from files, directories and the environment, so they are shown
// as the screens show text: no byte of them can move the cursor, retitle the
// window or make the terminal answer.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

// Console text (the code page's bytes) in UTF-8 as the screens show it: each
// control byte (below 32, and 127) a blank, each byte from 128 its character.
std::string utf8AsShown(std::string_view consoleText);

// UTF-8 lines as the terminal is given them: each well-formed character
// kept but the controls (C0, DEL and C1, U+0080 to U+009F), which show as
// blanks, as on the screens; a line end stays the end of a line; each byte
// that is no part of a well-formed character is a "?". A terminal that does
// not take UTF-8 (utf8Terminal false) gets a "?" for every character beyond
// ASCII, as its screens show them.
std::string terminalLines(std::string_view utf8, bool utf8Terminal);

}  // namespace tallimor
