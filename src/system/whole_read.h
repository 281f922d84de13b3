// Reading all of a file at once.
#pragma once

#include <string>

namespace tallimor {

// Reads every byte of the file at path into bytes, through osCalls(),
// retrying interrupted reads: 0, or the errno of the call that failed (bytes
// then holds what was read before).
int readWholeFile(const std::string& path, std::string& bytes);

}  // namespace tallimor
