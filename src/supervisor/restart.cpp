// The restart in place and the count of failed starts.
#include "supervisor/restart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/file_replacement.h"
#include "system/os_calls.h"
#include "system/process_calls.h"

namespace tallimor {
namespace {

// What the path is when it is no file the program can use, or "" when it
// is one (also when there is no file: it is then made).
std::string problemWith(const std::string& path) {
  struct stat info {};
  if (osCalls().lstat(path.c_str(), &info) != 0) return "";
  if (S_ISDIR(info.st_mode)) return "a directory";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (S_ISLNK(info.st_mode)) {
    // A link is used as what it leads to.
    if (osCalls().stat(path.c_str(), &info) != 0) return "a link that leads nowhere";
    if (!S_ISREG(info.st_mode)) return "a link to something other than a file";
  }
  if (osCalls().access(path.c_str(), R_OK | W_OK) != 0)
    return "a file that may not be read and written";
  return "";
}

}  // namespace

FailedStarts parseFailedStarts(const char* text) {
  FailedStarts record;
  char rest = '\0';
  if (text == nullptr || std::sscanf(text, "%d %d%c", &record.count, &record.code, &rest) != 2 ||
      record.count < 0) {
    return {};
  }
  return record;
}

FailedStarts takeFailedStarts() {
  const FailedStarts record = parseFailedStarts(std::getenv(kFailedStartsVariable));
  unsetenv(kFailedStartsVariable);
  return record;
}

FailedStarts afterCrash(const FailedStarts& before, bool duringStartUp, int code) {
  if (!duringStartUp) return {};
  return {before.count > 0 && before.code == code ? before.count + 1 : 1, code};
}

bool tooManyFailedStarts(const FailedStarts& record) { return record.count >= kFailedStartsLimit; }

std::string failedStartsMessage(const FailedStarts& record, const Failure& failure) {
  const std::string line = "Tallimor stopped: its start failed " + std::to_string(record.count) +
                           " times running (failure code " + std::to_string(record.code) + ")";
  const std::string& path = failure.path;
  if (path.empty()) return line + "; it is not restarted again.";
  if (failure.error == 0) {
    // Refused by the program's own check: the path is no file it can use.
    const std::string problem = problemWith(path);
    if (problem.empty()) return line + "; \"" + path + "\" could not be used.";
    return line + "; \"" + path + "\" is in the way, " + problem +
           ": move it aside and start again.";
  }
  const std::string reason = std::strerror(failure.error);
  struct stat info {};
  if (osCalls().lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
    // The file was to be made: its directory refused it.
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
      return line + "; it could not make \"" + path.substr(slash + 1) + "\" in the directory \"" +
             directoryOf(path) + "\": " + reason + ".";
    }
  }
  return line + "; \"" + path + "\": " + reason + ".";
}

std::string restartExecutable(const ShellSetup& setup) {
  return CommandInterpreter(setup).pathFor("TM15.EXE");
}

void restartAfresh(const std::string& executable, const FailedStarts& record) {
  const std::string value = std::to_string(record.count) + " " + std::to_string(record.code);
  if (setenv(kFailedStartsVariable, value.c_str(), 1) != 0) return;
  replaceProcess(executable);
  unsetenv(kFailedStartsVariable);
}

}  // namespace tallimor
