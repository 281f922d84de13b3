// The running executable's path: /proc/self/exe on Linux, argv[0] resolved
// through PATH everywhere else (and on a Linux without /proc).
#include "system/own_executable.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "system/forced_fallbacks.h"

namespace tallimor {
namespace {

// The executable the first argument named at the start, once noted.
std::string& notedExecutable() {
  static std::string noted;
  return noted;
}

// The path with every link resolved, or "" when it names nothing.
std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

std::string executableFromArgument(const std::string& firstArgument,
                                   const std::string& searchPath) {
  if (firstArgument.empty()) return "";
  if (firstArgument.find('/') != std::string::npos) return realPath(firstArgument);
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = searchPath.find(':', start);
    std::string candidate = searchPath.substr(start, colon - start);
    if (candidate.empty()) candidate = ".";  // an empty entry is the current directory
    candidate += '/';
    candidate += firstArgument;
    if (access(candidate.c_str(), X_OK) == 0) return realPath(candidate);
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

std::string ownExecutable(const char* firstArgument) {
#if TALLIMOR_LINUX_CALLS
  std::string kernels = realPath("/proc/self/exe");
  if (!kernels.empty()) return kernels;
#endif
  if (firstArgument == nullptr || *firstArgument == '\0') return notedExecutable();
  const char* searchPath = std::getenv("PATH");
  return executableFromArgument(firstArgument,
                                searchPath != nullptr ? searchPath : "/usr/bin:/bin");
}

void noteFirstArgument(const char* firstArgument) {
  if (firstArgument == nullptr || *firstArgument == '\0') return;
  notedExecutable() = ownExecutable(firstArgument);
}

}  // namespace tallimor
