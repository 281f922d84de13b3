// FIFOs and device nodes made inside a test's own directory, to show what a
// file that is not a regular one does to the code that opens it.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tallimor::testing {

struct SpecialFile {
  const char* what;
  mode_t type;  // S_IFIFO or S_IFCHR
};

// A FIFO, and a character device node standing for the null device.
inline constexpr SpecialFile kSpecialFiles[] = {{"FIFO", S_IFIFO}, {"character device", S_IFCHR}};

// Makes the special file at path; false when this user may not (a device
// node needs root), and the caller then leaves that case out.
inline bool makeSpecialFile(const std::string& path, mode_t type) {
  if (type == S_IFIFO) return ::mkfifo(path.c_str(), 0666) == 0;
  return ::mknod(path.c_str(), type | 0666, makedev(1, 3)) == 0;
}

// The kind of what stands at path itself (a link as a link), or 0.
inline mode_t typeAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// What no replacement may touch, made in the directory under names with the
// given ending: a FIFO, a link into the missing directory "gone", and a
// character device when this user may make one. Their paths and kinds.
inline std::vector<std::pair<std::string, mode_t>> makeUnreplaceable(const std::string& directory,
                                                                     const std::string& ending) {
  std::vector<std::pair<std::string, mode_t>> made;
  const std::string fifo = directory + "/fifo" + ending;
  if (makeSpecialFile(fifo, S_IFIFO)) made.emplace_back(fifo, S_IFIFO);
  const std::string lost = directory + "/lost" + ending;
  std::filesystem::create_symlink(directory + "/gone/out" + ending, lost);
  made.emplace_back(lost, S_IFLNK);
  const std::string device = directory + "/null" + ending;
  if (makeSpecialFile(device, S_IFCHR)) made.emplace_back(device, S_IFCHR);
  return made;
}

}  // namespace tallimor::testing
