// Text from outside (a file name, a name typed for a band) as the command
// writes it to a terminal, and the columns it takes there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallimor {

// The text with every control character (C0, DEL and, in UTF-8, C1) shown
// as "?", as the full-screen program shows one in a file name, and so is
// every byte that is no part of a well-formed UTF-8 character: nothing of
// it can move the cursor or set the terminal's state.
std::string shownOnTerminal(std::string_view text);

// The columns a UTF-8 terminal gives the text: two for a wide character,
// none for a combining mark, one for each other character (a byte that is
// no part of a UTF-8 character among them).
std::size_t columnsOf(std::string_view text);

// The text padded with blanks to the columns, on the left (right-aligned)
// or the right.
std::string paddedToColumns(const std::string& text, std::size_t columns, bool alignRight);

}  // namespace tallimor
