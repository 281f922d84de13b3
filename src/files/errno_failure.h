// The one place where an operating-system error becomes a failure code.
#pragma once

#include <string>

#include "console/failure.h"

namespace tallimor {

// The failure code for an errno value; anything unknown is a device I/O error.
int failureCodeFor(int err);

// The failure for an errno value met on a path ("" when the call had none).
Failure osFailure(int err, const std::string& path = {});

// The failure for what a step of a file replacement (system/file_replacement.h)
// gave on the path: anything but a regular file is a path/file access error.
Failure replacementFailure(int result, const std::string& path);

}  // namespace tallimor
