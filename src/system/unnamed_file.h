// Files that have no name until they are whole: made in a directory without
// a name, written, then linked under their name in one step.
#pragma once

#include <string>

namespace tallimor {

// The open flag that makes an unnamed file in the directory being opened,
// or 0 where the system has none (the caller then uses a named temporary).
extern const int kUnnamedFileFlag;

// Whether an unnamed file made now could later be linked under a name: not
// where the system has no such path, or lacks its /proc (a bare chroot).
bool unnamedFilesCanBeNamed();

// The path through which an open unnamed file can be linked under a name
// (linkat with AT_SYMLINK_FOLLOW), or "" where the system offers none.
std::string unnamedFileLinkPath(int fd);

}  // namespace tallimor
