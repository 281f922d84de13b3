// A file written beside its target and put in its place only when it is
// whole: until commit() succeeds the target is untouched, and a replacement
// given up is removed.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

class ReplacementFile {
 public:
  // Creates the new file beside target; throws ToolError naming the target
  // when its directory takes no new file.
  explicit ReplacementFile(std::string target);
  // Removes the new file unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Appends the bytes; false (and every later write false) once a write failed.
  bool write(std::string_view bytes);
  // Flushes the new file to the disk and renames it over the target; throws
  // ToolError when a write, the flush or the rename failed.
  void commit();

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;  // the errno of the first failed write
  bool committed_ = false;
};

}  // namespace tallimor
