// The steps of a durable replacement, each through osCalls().
#include "system/file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "system/directory_names.h"
#include "system/interrupted_retry.h"
#include "system/os_calls.h"
#include "system/unnamed_file.h"

namespace tallimor {
namespace {

constexpr int kTemporaryNameTries = 100;
// Between a temporary file's hidden name and its process and serial.
constexpr std::string_view kTemporaryMark = ".~";
// A new file's bits before the user's umask narrows them.
constexpr mode_t kNewFileMode = 0666;

// open, retried while it is interrupted.
int openRetrying(const std::string& path, int flags, mode_t mode) {
  return retryInterrupted([&] { return osCalls().open(path.c_str(), flags, mode); });
}

// The name of temporary file number attempt beside the target.
std::string temporaryName(const std::string& target, int attempt) {
  const std::string directory = directoryOf(target);
  const std::string base = target.substr(target.rfind('/') + 1).substr(0, 200);
  return (directory == "/" ? "" : directory) + "/." + base + std::string(kTemporaryMark) +
         std::to_string(getpid()) + "-" + std::to_string(attempt);
}

// The process a temporary name was made by, or 0 when the name is not one of
// a temporary file.
pid_t temporaryOwner(std::string_view name) {
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return 0;
  const std::string_view serials = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = serials.find('-');
  const auto digitsOnly = [](std::string_view digits) {
    return !digits.empty() && digits.size() < 10 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dash == std::string_view::npos || !digitsOnly(serials.substr(0, dash)) ||
      !digitsOnly(serials.substr(dash + 1))) {
    return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(serials.substr(0, dash))));
}

// Removes the temporary files of replacements that were cut off (their
// process no longer runs), which nobody would ever rename; failing to is no
// failure.
void removeStaleTemporaries(const std::string& directory) {
  std::vector<std::string> names;
  namesInDirectory(directory, names);
  for (const std::string& name : names) {
    const pid_t owner = temporaryOwner(name);
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = (directory == "/" ? "" : directory) + "/" + name;
    struct stat info {};
    if (osCalls().lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      osCalls().unlink(path.c_str());
    }
  }
}

// What the status says of a replacement's target: 0 for a regular file.
int kindResult(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
}

// Opens a new file without a name in the directory: its descriptor, or -1
// with errno EOPNOTSUPP where the system or the file system makes none (or
// could not name it later), else the open's errno.
int openUnnamedFile(const std::string& directory) {
  if (kUnnamedFileFlag == 0 || !unnamedFilesCanBeNamed()) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const int fd = openRetrying(directory, O_RDWR | kUnnamedFileFlag | O_CLOEXEC, kNewFileMode);
  // A file system or a kernel that knows no unnamed files.
  if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
  return fd;
}

}  // namespace

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int flushDirectory(const std::string& directory) {
  const int fd = openRetrying(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int err = retryInterrupted([&] { return osCalls().fsync(fd); }) != 0 ? errno : 0;
  osCalls().close(fd);
  return err == EINVAL || err == ENOTSUP ? 0 : err;
}

int replacementTarget(const std::string& path, std::string& target, bool& exists) {
  target = path;
  exists = false;
  struct stat info {};
  if (osCalls().lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISLNK(info.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(osCalls().realpath(path.c_str()),
                                                               &std::free);
    if (!resolved) return errno == ENOENT ? kNotRegularFile : errno;
    target = resolved.get();
    if (osCalls().lstat(target.c_str(), &info) != 0) return errno;
  }
  exists = true;
  return kindResult(info);
}

int createTemporaryBeside(const std::string& target, std::string& path) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name = temporaryName(target, attempt);
    const int fd =
        openRetrying(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) {
      path = std::move(name);
      return fd;
    }
    // A name left over by an earlier run is skipped.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

FileReplacement::~FileReplacement() { abandon(); }

int FileReplacement::begin(const std::string& path) {
  abandon();
  if (const int found = replacementTarget(path, target_, targetExists_); found != 0) return found;
  mode_t permissions = 0;
  if (targetExists_) {
    // Opened, never waited for: what it is is checked again on the
    // descriptor, as the name may have changed since the look-up.
    const int probe =
        openRetrying(target_, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (probe < 0) return errno;
    struct stat info {};
    const int kind = osCalls().fstat(probe, &info) == 0 ? kindResult(info) : errno;
    permissions = info.st_mode & 07777;
    const int closed = osCalls().close(probe) == 0 || errno == EINTR ? 0 : errno;
    if (kind != 0) return kind;
    if (closed != 0) return closed;
  }
  const std::string directory = directoryOf(target_);
  removeStaleTemporaries(directory);
  fd_ = openUnnamedFile(directory);
  if (fd_ < 0 && errno == EOPNOTSUPP) fd_ = createTemporaryBeside(target_, temporary_);
  if (fd_ < 0) return errno;
  // Some file systems keep no permission bits; the file is usable regardless.
  if (targetExists_) osCalls().fchmod(fd_, permissions);
  return 0;
}

int FileReplacement::nameUnnamedFile() {
  // The path naming the file itself; linking it needs no more rights than
  // creating a file in the directory.
  const std::string self = unnamedFileLinkPath(fd_);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name = temporaryName(target_, attempt);
    const int linked = retryInterrupted([&] {
      return osCalls().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    });
    if (linked == 0) {
      temporary_ = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int FileReplacement::commit(bool (*cancelled)()) {
  if (fd_ < 0) return EBADF;
  int result = retryInterrupted([&] { return osCalls().fsync(fd_); }) != 0 ? errno : 0;
  // The file gets its name only now, when it is whole on the disk.
  if (result == 0 && temporary_.empty()) result = nameUnnamedFile();
  // After EINTR the descriptor is already gone on Linux.
  if (osCalls().close(std::exchange(fd_, -1)) != 0 && errno != EINTR && result == 0) {
    result = errno;
  }
  struct stat info {};
  if (result == 0 && osCalls().lstat(target_.c_str(), &info) == 0) result = kindResult(info);
  if (result == 0 && cancelled != nullptr && cancelled()) result = ECANCELED;
  if (result == 0 && retryInterrupted([&] {
                       return osCalls().rename(temporary_.c_str(), target_.c_str());
                     }) != 0) {
    result = errno;
  }
  if (result != 0) {
    abandon();
    return result;
  }
  temporary_.clear();
  flushDirectory(directoryOf(target_));
  return 0;
}

void FileReplacement::abandon() {
  const int saved = errno;
  if (fd_ >= 0) osCalls().close(std::exchange(fd_, -1));
  if (!temporary_.empty()) osCalls().unlink(std::exchange(temporary_, std::string()).c_str());
  errno = saved;
}

}  // namespace tallimor
