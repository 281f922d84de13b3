// An open directory stream that is closed when its owner goes.
#pragma once

#include <dirent.h>

#include <memory>

namespace tallimor {

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

using DirectoryStream = std::unique_ptr<DIR, DirectoryCloser>;

}  // namespace tallimor
