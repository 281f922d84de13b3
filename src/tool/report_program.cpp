// Starting the report program and waiting for it.
#include "tool/report_program.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "console/helper_program.h"
#include "system/parent_tie.h"
#include "system/process_calls.h"
#include "system/program_start.h"
#include "tool/tool_error.h"

namespace tallimor {

int runReportProgram(const std::vector<std::string>& args) {
  const std::string program = helperProgramPath(kReportProgram);
  if (program.empty()) {
    throw ToolError{"report: the report part is not installed (" + std::string(kReportProgram) +
                    " is missing; it comes in the package " + kReportPackage + ")"};
  }
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // The report program ends with the tool, however the tool ends, and then
  // replaces nothing: a report nobody waits for any more must not take the
  // place of the output seconds later.
  ParentTie tie;
  if (const int opened = tie.open(); opened != 0) {
    throw ToolError{"report: cannot start " + program + ": " + std::strerror(opened)};
  }
  const pid_t tool = thisProcess();
  const pid_t child = startProgram(
      argv, ProgramLookup::Path, [&tie, tool] { tie.holdInChild(tool); }, {tie.environmentEntry()});
  if (child < 0) {
    throw ToolError{"report: cannot start " + program + ": " + std::strerror(errno)};
  }
  tie.releaseChildEnd();
  const int status = waitForChild(child);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  throw ToolError{"report: " + program + " ended by signal " + std::to_string(WTERMSIG(status))};
}

}  // namespace tallimor
