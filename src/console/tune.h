// Turning the program's music strings into the notes the speaker plays.
#pragma once

#include <string_view>
#include <vector>

#include "console/note.h"

namespace tallimor {

// Parses a music string of note letters a-g (either case), each optionally
// followed by its length 1-64 (a fraction of a whole note, 4 when missing),
// and the octave steps ">" and "<". Anything else throws Failure{5}.
std::vector<Note> parseTune(std::string_view music);

// The time the notes take from the first sound to the end of the last silence.
double tuneDurationMs(const std::vector<Note>& notes);

}  // namespace tallimor
