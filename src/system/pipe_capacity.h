// Making a pipe hold more than the system's default before a writer waits.
#pragma once

namespace tallimor {

// Grows the pipe of the descriptor to hold at least bytes; false where it
// could not, or where the system offers no such setting (then the pipe keeps
// its default capacity).
bool growPipe(int fd, int bytes);

}  // namespace tallimor
