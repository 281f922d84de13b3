// The diagnostic log's place, its line and the append that never fails.
#include "console/diagnostic_log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "console/code_page.h"
#include "system/os_calls.h"
#include "system/whole_write.h"

namespace tallimor {
namespace {

constexpr const char* kLogFolder = "tallimor";
constexpr const char* kLogName = "log";
// The most bytes the log holds before it is moved aside to "log.1".
constexpr off_t kLogBound = off_t{1} << 20;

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

// The text with every control character shown as "?": C0 and DEL, and C1
// whether it comes as a UTF-8 character or as a byte of its own, so that a
// name holding a line end stays on its one line and nothing in it steers
// the terminal of whoever reads the log. Other bytes stay as they are.
std::string printableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    // A byte that begins no well-formed character stands for itself.
    const auto [character, length] = utf8Character(text).value_or(
        std::pair{char32_t{static_cast<unsigned char>(text[0])}, std::size_t{1}});
    const bool control = character < 0x20 || (character >= 0x7f && character <= 0x9f);
    if (control) {
      shown += '?';
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return shown;
}

// Makes the directory unless it is there; false when it cannot be had.
bool haveDirectory(const std::string& path) {
  return osCalls().mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Opens the log for appending. No link is followed and no FIFO waited on;
// -1 unless the log is a regular file.
int openLog(const std::string& path) {
  const int fd = osCalls().open(
      path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
      0600);
  if (fd < 0) return -1;
  struct stat info {};
  if (osCalls().fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    osCalls().close(fd);
    return -1;
  }
  return fd;
}

// Takes the log's lock, waiting a little for another program that writes
// it; false when it stays taken (the line is then added without it).
bool lockLog(int fd) {
  constexpr int kTries = 50;
  for (int i = 0; i < kTries; ++i) {
    if (osCalls().flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    poll(nullptr, 0, 2);
  }
  return false;
}

// Whether the descriptor's file is still the one at the path (no other
// program has moved it aside since it was opened).
bool stillNamed(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return osCalls().fstat(fd, &opened) == 0 && osCalls().lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Adds the line to the log at path. A log that the line would take past its
// bound is first moved to the name with ".1" (replacing the one before), and
// the line starts a new log; the two programs that could share the log
// move it under its lock, so no line is lost on the way.
void appendToLog(const std::string& path, const std::string& line) {
  constexpr int kTries = 3;
  for (int i = 0; i < kTries; ++i) {
    const int fd = openLog(path);
    if (fd < 0) return;
    const bool locked = lockLog(fd);
    if (locked && !stillNamed(fd, path)) {
      osCalls().close(fd);
      continue;
    }
    struct stat info {};
    const bool full = osCalls().fstat(fd, &info) == 0 && info.st_size > 0 &&
                      info.st_size + static_cast<off_t>(line.size()) > kLogBound;
    if (locked && full && i + 1 < kTries &&
        osCalls().rename(path.c_str(), (path + ".1").c_str()) == 0) {
      osCalls().close(fd);
      continue;
    }
    writeAll(fd, line.data(), line.size());
    osCalls().close(fd);
    return;
  }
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
    case kOutOfMemory:
      return "out of memory";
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
  std::string line = std::string(time) + " " + printableText(operation);
  if (!failure.path.empty()) line += " \"" + printableText(failure.path) + "\"";
  line += ": ";
  if (failure.error != 0) {
    line += std::strerror(failure.error);
  } else if (!failure.finding.empty()) {
    line += printableText(failure.finding);
  } else {
    line += ownReason(failure.code);
  }
  // Code 0: something the program did instead of failing, which showed no code.
  if (failure.code == 0) return line;
  return line + " (failure code " + std::to_string(failure.code) + ")";
}

void logDiagnostic(std::string_view operation, const Failure& failure) noexcept {
  const int savedErrno = errno;
  try {
    const std::vector<std::string> directories = logDirectories();
    bool placed = !directories.empty();
    for (const std::string& directory : directories) placed = placed && haveDirectory(directory);
    if (placed) {
      const std::string line = diagnosticLine(std::time(nullptr), operation, failure) + "\n";
      appendToLog(directories.back() + "/" + kLogName, line);
    }
  } catch (...) {
    // Out of memory for the line: the log is skipped like an unwritable one.
  }
  errno = savedErrno;
}

void logDiagnostic(std::string_view operation, Failure failure, const std::string& path) noexcept {
  try {
    if (failure.path.empty()) failure.path = path;
  } catch (...) {
    // Without the path the line still tells the failure.
  }
  logDiagnostic(operation, failure);
}

}  // namespace tallimor
