// The program's directory from the system, the help programs' from the
// installation layout.
#include "app/program_location.h"

#include <unistd.h>

#include "system/own_executable.h"

namespace tallimor {

std::string programDirectory(const char* firstArgument) {
  const std::string executable = ownExecutable(firstArgument);
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : executable.substr(0, slash);
}

std::string helperDirectory(const std::string& programDirectory,
                            const std::string& helpersFromProgram) {
  const std::string installed = programDirectory + "/" + helpersFromProgram;
  return access((installed + "/tallimor-help").c_str(), X_OK) == 0 ? installed : std::string();
}

}  // namespace tallimor
