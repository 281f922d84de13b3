// Starting the report program and waiting for it.
#include "tool/report_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/helper_program.h"
#include "system/interrupted_retry.h"
#include "tool/tool_error.h"

namespace tallimor {

int runReportProgram(const std::vector<std::string>& args) {
  const std::string program = helperProgramPath(kReportProgram);
  if (program.empty()) {
    throw ToolError{"report: the report part is not installed (" + std::string(kReportProgram) +
                    " is missing; it comes in the package " + kReportPackage + ")"};
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    throw ToolError{"report: cannot start " + program + ": " + std::strerror(spawned)};
  }
  int status = 0;
  if (retryInterrupted([&] { return ::waitpid(child, &status, 0); }) < 0) {
    throw ToolError{"report: lost the report program: " + std::string(std::strerror(errno))};
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  throw ToolError{"report: " + program + " ended by signal " + std::to_string(WTERMSIG(status))};
}

}  // namespace tallimor
