// A file written beside its target and put in its place only when it is
// whole (system/file_replacement.h): until commit() succeeds the target is
// untouched, and a replacement given up is removed. A FIFO, a device or a
// link that leads nowhere is never replaced; a link to a file is written
// through, and stays a link.
#pragma once

#include <string>
#include <string_view>

#include "system/file_replacement.h"

namespace tallimor {

class ReplacementFile {
 public:
  // Creates the new file beside target; throws ToolError naming the target
  // when it is no regular file or its directory takes no new file.
  explicit ReplacementFile(std::string target);

  // Appends the bytes; false (and every later write false) once a write failed.
  bool write(std::string_view bytes);
  // Flushes the new file to the disk, renames it over the target and
  // flushes the directory; throws ToolError when a write, the flush or the
  // rename failed, or when the program was started tied to a tool that is
  // gone by now (system/parent_tie.h), which leaves the target as it was.
  void commit();

 private:
  std::string target_;
  FileReplacement replacement_;
  int error_ = 0;  // the errno of the first failed write
};

}  // namespace tallimor
