// Finding a helper executable from the running program's own place.
#include "console/helper_program.h"

#include <unistd.h>

#include "system/own_executable.h"

#ifndef TALLIMOR_HELPERS_FROM_PROGRAM
// Joined after the program's directory and a slash, so it has to be relative: a program in
// /opt/t/bin looks in /opt/t/bin/../lib/tallimor. A build may define its own value first.
#define TALLIMOR_HELPERS_FROM_PROGRAM "../lib/tallimor"
#endif

namespace tallimor {
namespace {

bool isExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

}  // namespace

std::string installedHelperDirectory(const std::string& programDirectory, std::string_view name) {
  const std::string installed = programDirectory + "/" + TALLIMOR_HELPERS_FROM_PROGRAM;
  return isExecutable(installed + "/" + std::string(name)) ? installed : std::string();
}

std::string helperProgramPath(std::string_view name) {
  const std::string executable = ownExecutable("");
  const std::size_t slash = executable.rfind('/');
  // Without a slash there is no directory to search from, so the helper counts as not found.
  if (slash == std::string::npos) return "";
  // For an executable directly under the root this is empty, and the joins below still give
  // absolute paths such as "/name".
  const std::string directory = executable.substr(0, slash);
  const std::string installed = installedHelperDirectory(directory, name);
  if (!installed.empty()) return installed + "/" + std::string(name);
  const std::string beside = directory + "/" + std::string(name);
  return isExecutable(beside) ? beside : "";
}

}  // namespace tallimor
