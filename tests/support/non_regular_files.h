// FIFOs and device nodes made inside a test's own directory, to show what a
// file that is not a regular one does to the code that opens it.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>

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

}  // namespace tallimor::testing
