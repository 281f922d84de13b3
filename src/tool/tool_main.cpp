// tallimor-tool: the data files of the program from the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "system/own_executable.h"
#include "tool/tool_command.h"
#include "tool/tool_error.h"

int main(int argc, char** argv) {
  tallimor::noteFirstArgument(argv[0]);  // where the report program is found
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tallimor::ToolRun run = tallimor::runTool(args);
  if (!run.out.empty()) {
    // A full disk or a closed pipe on standard output is a failure too.
    if (std::fwrite(run.out.data(), 1, run.out.size(), stdout) != run.out.size() ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "%s: cannot write the output: %s\n", tallimor::kToolName,
                   std::strerror(errno));
      return tallimor::kToolFailed;
    }
  }
  if (!run.err.empty()) std::fprintf(stderr, "%s\n", run.err.c_str());
  return run.status;
}
