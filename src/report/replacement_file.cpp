// The new file is made with mkstemp in the target's directory, so the rename
// never crosses a file system and no other program's file is taken.
#include "report/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tool/tool_error.h"

namespace tallimor {
namespace {

// The failure to write the target, with the reason of errno code.
ToolError cannotWrite(const std::string& target, int code) {
  return ToolError{target + ": cannot write: " + std::strerror(code)};
}

// The directory part of a path, with its slash, or "" for a bare name.
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The permission bits a new file gets under the process's umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw cannotWrite(target_, EISDIR);
  }
  temporary_ = directoryOf(target_) + ".tallimor-XXXXXX";
  fd_ = ::mkstemp(temporary_.data());
  if (fd_ < 0) throw cannotWrite(target_, errno);
  ::fchmod(fd_, newFileMode());
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(temporary_.c_str());
}

bool ReplacementFile::write(std::string_view bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno != EINTR) {
      error_ = errno;
    } else if (written == 0) {
      error_ = EIO;
    }
  }
  return error_ == 0;
}

void ReplacementFile::commit() {
  if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (error_ == 0 && closed != 0) error_ = errno;
  if (error_ == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) error_ = errno;
  if (error_ != 0) throw cannotWrite(target_, error_);
  committed_ = true;
}

}  // namespace tallimor
