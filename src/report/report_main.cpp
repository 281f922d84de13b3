// tallimor-report: draws the reports of tallimor-tool and the printouts of
// the `pdf:` printer, the one program that loads the drawing libraries.
#include <cstdio>
#include <string>
#include <vector>

#include "report/canvas.h"
#include "report/report_command.h"
#include "system/parent_tie.h"
#include "tool/tool_error.h"

int main(int argc, char** argv) {
  // Started by tallimor-tool, this program ends with it.
  tallimor::watchParent(tallimor::kToolFailed);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tallimor::ToolRun run = tallimor::runReportCommand(args);
  tallimor::releaseDrawingLibraries();
  if (!run.err.empty()) std::fprintf(stderr, "%s\n", run.err.c_str());
  return run.status;
}
