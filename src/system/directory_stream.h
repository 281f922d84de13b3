// An open directory stream (from osCalls().opendir) that is closed when its
// owner goes.
#pragma once

#include <dirent.h>

#include <memory>

#include "system/os_calls.h"

namespace tallimor {

struct DirectoryCloser {
  void operator()(DIR* directory) const { osCalls().closedir(directory); }
};

using DirectoryStream = std::unique_ptr<DIR, DirectoryCloser>;

}  // namespace tallimor
