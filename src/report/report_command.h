// The report program's two uses: `report` of tallimor-tool (its arguments
// after the tool's name), and a print job's printout turned into a PDF for
// the `pdf:` printer (`--printout INPUT -o OUT.pdf`).
#pragma once

#include <string>
#include <vector>

#include "tool/tool_command.h"

namespace tallimor {

// Runs the arguments; the report is written to its output, and the run
// holds the status and the lines for standard error.
ToolRun runReportCommand(const std::vector<std::string>& args);

}  // namespace tallimor
