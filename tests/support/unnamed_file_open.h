// Telling the open that makes a file without a name in a directory (the new
// file of a replacement, named only once it is whole) from the others, for
// fakes that make the making of new files fail.
#pragma once

#include "system/unnamed_file.h"

namespace tallimor::testing {

// Whether open's flags make an unnamed file.
inline bool makesUnnamedFile(int flags) {
  return kUnnamedFileFlag != 0 && (flags & kUnnamedFileFlag) == kUnnamedFileFlag;
}

// Whether a replacement's new file goes without a name until it is whole
// (Linux's O_TMPFILE, named through /proc); elsewhere, and in a build that
// forces the fallbacks, it is a named temporary.
inline bool replacementsMakeUnnamedFiles() {
  return kUnnamedFileFlag != 0 && unnamedFilesCanBeNamed();
}

}  // namespace tallimor::testing
