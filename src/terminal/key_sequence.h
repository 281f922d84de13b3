// The keys of escape sequences that terminals send but a terminal's
// description may not list (tmux sends ESC [ 1 ~ for Home where the
// description says ESC [ H), so the program knows them whatever it was told.
#pragma once

#include <string_view>

namespace tallimor {

// The key code of the sequence after its Esc ("[1~", "OH", "[A"), or
// kKeyUnknown for a sequence that is no key of ours.
int keyOfSequence(std::string_view sequence);

}  // namespace tallimor
