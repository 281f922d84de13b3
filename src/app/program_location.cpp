// The program's directory from the system.
#include "app/program_location.h"

#include "system/own_executable.h"

namespace tallimor {

std::string programDirectory(const char* firstArgument) {
  const std::string executable = ownExecutable(firstArgument);
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : executable.substr(0, slash);
}

}  // namespace tallimor
