// The data files as the command reads and writes them: through the
// program's own record-file and data-file code, with the checks a command
// needs before it (a missing file is an error, never created).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "records/list_record.h"
#include "tool/tool_error.h"

namespace tallimor {

// The reason a failure gives in a message: the system's own words for the
// errno it carries, else a short text for its failure code.
std::string failureReason(const Failure& failure);

// The one form of every file error line: "PATH: cannot ACTION: REASON".
ToolError fileError(const std::string& path, std::string_view action, std::string_view reason);

// Throws ToolError unless the path names an existing file that is not a
// directory; what names the file in the message ("data file").
void requireReadableFile(const std::string& path, std::string_view what);

// Reads the data file at path as the program's Open does, once its first
// record shows the data file header; throws ToolError when it is missing,
// is no data file or cannot be read.
std::unique_ptr<ListRecord> loadDataFile(const std::string& path);

// The bytes of a data file of the values with no result, for standard output.
std::string dataFileBytesOf(const std::vector<float>& values);

// The data files a command's operands name.
struct GatheredFiles {
  std::vector<std::string> files;   // in the operands' order
  std::vector<ToolError> failures;  // entries left out, directories that give no data file
  std::vector<std::string> notes;   // what was left out on purpose, for standard error
  bool directoryNamed = false;      // an operand was a directory
};

// The data files of the operands: a file as it is named (whether it can be
// read is for loadDataFile to tell); a directory as every regular file in
// it whose name ends in ".tmf" in any case (CLASS4A.tmf as CLASS4B.TMF), in
// the order of their names without regard to case. An entry of such a name
// that is no regular file (a directory, a FIFO, a device, a link to nothing)
// is a failure naming it and why; emergency files ("TMir 1.TMF"), copies of
// a list rather than a class, are left out with one note a directory. A
// directory that cannot be read, or holds no data file, is a failure of its
// own.
GatheredFiles gatherDataFiles(const std::vector<std::string>& operands);

// The line for standard error that tells how many data files a command of
// several read, and how many it could not: "tallimor-tool: 3 data files read".
std::string filesReadNote(std::size_t read, std::size_t unread);

// Writes a data file of the values with no result, through the program's
// safe replacement: on a failure the old file is whole, and a file that did
// not exist before is not left behind. Throws ToolError on failure.
void writeDataFileOf(const std::string& path, const std::vector<float>& values);

}  // namespace tallimor
