// Text from outside (a title typed on the command line, a file name) made
// safe to draw: whatever its bytes, the drawing gets valid UTF-8 of a
// bounded length.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

// The bytes as UTF-8: well-formed characters kept, every other byte shown as
// U+FFFD, control characters as blanks; cut after most characters with "…".
std::string shownText(std::string_view bytes, std::size_t most);

}  // namespace tallimor
