// Where the program is installed.
#pragma once

#include <string>

namespace tallimor {

// The directory of the running executable: the restart after a crash starts
// this very file again. "." when the system cannot tell.
std::string programDirectory(const char* firstArgument);

}  // namespace tallimor
