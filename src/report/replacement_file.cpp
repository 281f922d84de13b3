// The report's output through the durable replacement of src/system.
#include "report/replacement_file.h"

#include <cstring>

#include "system/parent_tie.h"
#include "system/whole_write.h"
#include "tool/tool_error.h"

namespace tallimor {
namespace {

// The failure to write the target, with the reason of a replacement's result.
ToolError cannotWrite(const std::string& target, int result) {
  return ToolError{target + ": cannot write: " +
                   (result == kNotRegularFile ? "it is not a regular file"
                                              : std::string(std::strerror(result)))};
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) {
  if (const int begun = replacement_.begin(target_); begun != 0) throw cannotWrite(target_, begun);
}

bool ReplacementFile::write(std::string_view bytes) {
  if (error_ == 0) error_ = writeAll(replacement_.fd(), bytes.data(), bytes.size());
  return error_ == 0;
}

void ReplacementFile::commit() {
  // A report whose tool is gone replaces nothing: nobody waits for it.
  if (error_ == 0) error_ = replacement_.commit(parentGone);
  if (error_ != 0) throw cannotWrite(target_, error_);
}

}  // namespace tallimor
