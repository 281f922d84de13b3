// readdir tells the end of a listing and a failure apart only by errno,
// which must be cleared before each call.
#include "system/directory_names.h"

#include <cerrno>
#include <string_view>

#include "system/directory_stream.h"

namespace tallimor {

int namesInDirectory(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  const DirectoryStream listing(osCalls().opendir(directory.c_str()));
  if (!listing) return errno;
  for (;;) {
    errno = 0;
    const dirent* entry = osCalls().readdir(listing.get());
    if (entry == nullptr) return errno;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
}

}  // namespace tallimor
