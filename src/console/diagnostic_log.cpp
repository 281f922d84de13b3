// The diagnostic log's place, its line and the append that never fails.
#include "console/diagnostic_log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system/os_calls.h"
#include "system/whole_write.h"

namespace tallimor {
namespace {

constexpr const char* kLogFolder = "tallimor";
constexpr const char* kLogName = "log";

// The variable's value when it is an absolute path, "" otherwise.
std::string absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// The directories that must be there for the log, outermost first; empty
// when the log has no place.
std::vector<std::string> logDirectories() {
  const std::string state = absoluteVariable("XDG_STATE_HOME");
  if (!state.empty()) return {state, state + "/" + kLogFolder};
  const std::string home = absoluteVariable("HOME");
  if (home.empty()) return {};
  const std::string local = home + "/.local";
  return {local, local + "/state", local + "/state/" + kLogFolder};
}

// The path with every control character shown as "?", so that a name holding
// a line end stays on its one line.
std::string printablePath(const std::string& path) {
  std::string shown = path;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

// Makes the directory unless it is there; false when it cannot be had.
bool haveDirectory(const std::string& path) {
  return osCalls().mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string diagnosticLogPath() {
  const std::vector<std::string> directories = logDirectories();
  return directories.empty() ? std::string() : directories.back() + "/" + kLogName;
}

// The reason of a failure the program found itself, where no system call
// failed: the code says what its checks refused.
std::string_view ownReason(int code) {
  switch (code) {
    case kPathFileAccessError:
      return "it is no regular file (a directory, a FIFO, a device or a link that leads nowhere)";
    case kDeviceUnavailable:
      return "it is no regular file to draw the PDF into (a FIFO, a device or a link that "
             "leads nowhere)";
    default:
      return "no system error";
  }
}

std::string diagnosticLine(std::time_t when, std::string_view operation, const Failure& failure) {
  char time[40] = "";
  std::tm local{};
  if (localtime_r(&when, &local) != nullptr) {
    std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S %z", &local);
  }
  std::string line = std::string(time) + " " + std::string(operation);
  if (!failure.path.empty()) line += " \"" + printablePath(failure.path) + "\"";
  line += ": ";
  line +=
      failure.error != 0 ? std::string_view(std::strerror(failure.error)) : ownReason(failure.code);
  return line + " (failure code " + std::to_string(failure.code) + ")";
}

void logDiagnostic(std::string_view operation, const Failure& failure) noexcept {
  const int savedErrno = errno;
  try {
    const std::vector<std::string> directories = logDirectories();
    bool placed = !directories.empty();
    for (const std::string& directory : directories) placed = placed && haveDirectory(directory);
    if (placed) {
      const std::string path = directories.back() + "/" + kLogName;
      // No link is followed and no FIFO waited on; only a regular file is
      // written.
      const int fd = osCalls().open(
          path.c_str(),
          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
      if (fd >= 0) {
        struct stat info {};
        if (osCalls().fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
          const std::string line = diagnosticLine(std::time(nullptr), operation, failure) + "\n";
          writeAll(fd, line.data(), line.size());
        }
        osCalls().close(fd);
      }
    }
  } catch (...) {
    // Out of memory for the line: the log is skipped like an unwritable one.
  }
  errno = savedErrno;
}

}  // namespace tallimor
