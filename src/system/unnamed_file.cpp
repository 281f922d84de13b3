// O_TMPFILE and the descriptor's entry under /proc on Linux; none elsewhere.
#include "system/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "system/forced_fallbacks.h"
#include "system/os_calls.h"

namespace tallimor {

#if defined(O_TMPFILE) && !TALLIMOR_FALLBACKS_FORCED
const int kUnnamedFileFlag = O_TMPFILE;
#else
const int kUnnamedFileFlag = 0;
#endif

namespace {

// Where Linux names the process's open descriptors, each by its number.
[[maybe_unused]] constexpr const char* kOwnDescriptors = "/proc/self/fd";

}  // namespace

bool unnamedFilesCanBeNamed() {
#if TALLIMOR_LINUX_CALLS
  return osCalls().access(kOwnDescriptors, X_OK) == 0;
#else
  return false;
#endif
}

std::string unnamedFileLinkPath([[maybe_unused]] int fd) {
#if TALLIMOR_LINUX_CALLS
  return std::string(kOwnDescriptors) + "/" + std::to_string(fd);
#else
  return "";
#endif
}

}  // namespace tallimor
