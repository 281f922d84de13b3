// Finding a helper executable from the running program's own place.
#include "console/helper_program.h"

#include <limits.h>
#include <unistd.h>

namespace tallimor {
namespace {

// The directory of the running executable, or "" when it cannot be told.
std::string ownDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string full(path, static_cast<std::size_t>(length));
  const std::size_t slash = full.rfind('/');
  return slash == std::string::npos ? "" : full.substr(0, slash);
}

}  // namespace

std::string helperProgramPath(std::string_view name) {
  const std::string directory = ownDirectory();
  if (directory.empty()) return "";
  for (const std::string& candidate :
       {directory + "/" + std::string(name), directory + "/../lib/tallimor/" + std::string(name)}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace tallimor
