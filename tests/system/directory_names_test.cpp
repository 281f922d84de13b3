// The names of a directory: "." and ".." left out, and a listing that fails
// told by its errno, with what it had read.
#include "system/directory_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "support/os_calls_guard.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

TEST(DirectoryNames, AreTheEntriesAndTheFailureThatEndedTheListing) {
  testing::TempDir dir;
  testing::writeBytes(dir.file("a.tmf"), {});
  std::filesystem::create_directory(dir.file("sub"));
  std::vector<std::string> names{"left over"};
  EXPECT_EQ(namesInDirectory(dir.path(), names), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.tmf", "sub"}));

  EXPECT_EQ(namesInDirectory(dir.file("none"), names), ENOENT);
  EXPECT_TRUE(names.empty());

  // The second entry cannot be read: the first is kept, the errno told.
  testing::OsCallsGuard guard;
  static int calls;
  calls = 0;
  static const auto realReaddir = osCalls().readdir;
  osCalls().readdir = [](DIR* listing) -> dirent* {
    for (;;) {
      dirent* entry = realReaddir(listing);
      if (entry == nullptr || std::string_view(entry->d_name).starts_with('.')) {
        if (entry == nullptr) return nullptr;
        continue;
      }
      if (++calls == 2) {
        errno = EIO;
        return nullptr;
      }
      return entry;
    }
  };
  EXPECT_EQ(namesInDirectory(dir.path(), names), EIO);
  EXPECT_EQ(names.size(), 1U);
}

}  // namespace
}  // namespace tallimor
