// Finding a helper executable from the running program's own place.
#include "console/helper_program.h"

#include <unistd.h>

#include "system/own_executable.h"

#ifndef TALLIMOR_HELPERS_FROM_PROGRAM
#define TALLIMOR_HELPERS_FROM_PROGRAM "../lib/tallimor"
#endif

namespace tallimor {

std::string helperProgramPath(std::string_view name) {
  const std::string executable = ownExecutable("");
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return "";
  const std::string directory = executable.substr(0, slash + 1);
  // The installation's place for helpers first, as the program looks for its help programs.
  for (const std::string& candidate :
       {directory + TALLIMOR_HELPERS_FROM_PROGRAM + "/" + std::string(name),
        directory + std::string(name)}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace tallimor
