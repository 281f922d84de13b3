// A file that lives in memory only and goes when its descriptor is closed.
#pragma once

namespace tallimor {

// Opens such a file for reading and writing, closed on exec: the descriptor,
// or -1 with errno set.
int openMemoryFile();

}  // namespace tallimor
