// The command line of tallimor-tool: its commands (show, sum, report,
// export, import, combine), their options, --help and --version.
#pragma once

#include <string>
#include <vector>

namespace tallimor {

inline constexpr const char* kToolName = "tallimor-tool";

// What a run gives back: the exit status, the text for standard output (only
// on success) and the one line for standard error (on failure; on success a
// note, such as the lines an import left out).
struct ToolRun {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the arguments after the program's name. An import whose input is "-"
// reads standard input; sum fits its chart to terminalWidth().
ToolRun runTool(const std::vector<std::string>& args);

}  // namespace tallimor
