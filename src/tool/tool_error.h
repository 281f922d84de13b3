// What the companion command throws when it cannot go on: the one line for
// standard error and the exit status the command ends with.
#pragma once

#include <string>
#include <utility>

namespace tallimor {

// The command's exit statuses besides 0 for success.
inline constexpr int kToolFailed = 1;      // the work itself failed or was refused
inline constexpr int kToolUsageError = 2;  // the command line is wrong

struct ToolError {
  std::string message;  // without the program name and without a line end
  int status = kToolFailed;
};

// A usage error: a wrong command line.
inline ToolError usageError(std::string message) { return {std::move(message), kToolUsageError}; }

}  // namespace tallimor
