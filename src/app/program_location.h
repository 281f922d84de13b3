// Where the program and its help programs are installed.
#pragma once

#include <string>

namespace tallimor {

// The directory of the running executable: the restart after a crash starts
// this very file again. "." when the system cannot tell.
std::string programDirectory(const char* firstArgument);

// Where the help programs are: the installation's own directory for them
// (helpersFromProgram, relative to the program's directory) when they are
// there, else "" for beside the program, as in a build directory.
std::string helperDirectory(const std::string& programDirectory,
                            const std::string& helpersFromProgram);

}  // namespace tallimor
