// The program's command line: it runs with none; --help and --version are
// answered at once, before the supervisor or the terminal is started.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallimor {

// Answers the arguments (the program's name left out) on standard output or
// standard error and returns the exit status; nothing when there are none
// and the program is to start.
std::optional<int> answerCommandLine(const std::vector<std::string>& args);

}  // namespace tallimor
