// The names a directory holds, read through the table of system calls.
#pragma once

#include <string>
#include <vector>

namespace tallimor {

// Puts the names in the directory into names ("." and ".." left out), in
// the order the system lists them: 0, or the errno of the failure that ended
// the listing, with the names read before it (none when the directory could
// not be opened).
int namesInDirectory(const std::string& directory, std::vector<std::string>& names);

}  // namespace tallimor
