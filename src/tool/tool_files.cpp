// Loading and writing data files for the command, and the texts of the
// file layer's failure codes.
#include "tool/tool_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/failure.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "system/os_calls.h"
#include "tool/tool_error.h"

namespace tallimor {

namespace {

// A short text for a failure code the program itself gives, with no errno.
std::string failureText(int code) {
  switch (code) {
    case kDiskFull:
      return "the disk is full";
    case kBadFileName:
      return "bad file name";
    case kPathFileAccessError:
      return "path/file access error";
    case kBadRecordLength:
      return "a text field does not fit its record";
    case kUnusableDataFile:
      return "a count in it is out of range, or an input/output error";
    default:
      return "failure " + std::to_string(code);
  }
}

}  // namespace

std::string failureReason(const Failure& failure) {
  return failure.error != 0 ? std::strerror(failure.error) : failureText(failure.code);
}

ToolError fileError(const std::string& path, std::string_view action, std::string_view reason) {
  return ToolError{path + ": cannot " + std::string(action) + ": " + std::string(reason)};
}

void requireReadableFile(const std::string& path, std::string_view what) {
  const std::string action = "open the " + std::string(what);
  struct stat info {};
  if (osCalls().stat(path.c_str(), &info) != 0) throw fileError(path, action, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw fileError(path, action, "it is a directory");
  // A FIFO or a device would make the reading wait, or read what is no file.
  if (!S_ISREG(info.st_mode)) throw fileError(path, action, "it is not a regular file");
}

namespace {

// Refuses a file whose first record is not the data file header, which the
// program writes into every data file: whatever else it is (a text, another
// program's file), reading it as a list would make one up.
void requireHeader(RandomAccessFile& file, const std::string& path) {
  std::string header;
  try {
    header = file.readText(1);
  } catch (const Failure& failure) {
    if (failure.code != kBadRecordLength) throw;  // a length no text can have
  }
  if (header != kFileHeader) {
    throw ToolError{path + ": not a data file of Tallimor: it does not begin with the header \"" +
                    std::string(kFileHeader) + "\""};
  }
}

// A list of the values with no result, as the program would save it.
std::unique_ptr<ListRecord> listOfValues(const std::vector<float>& values) {
  auto list = std::make_unique<ListRecord>();
  list->dataCount = static_cast<std::int16_t>(values.size());
  std::copy(values.begin(), values.end(), list->DataList.begin() + 1);
  list->resultValid = 0;
  const std::string_view header = kFileHeader;
  std::copy(header.begin(), header.end(), list->fileHeaderText.begin());
  return list;
}

}  // namespace

std::unique_ptr<ListRecord> loadDataFile(const std::string& path) {
  requireReadableFile(path, "data file");
  auto list = std::make_unique<ListRecord>();
  try {
    RandomAccessFile file(path, kDataRecordLength, RecordAccess::Read);
    requireHeader(file, path);
    readDataFile(file, *list);
    file.close();
  } catch (const Failure& failure) {
    throw fileError(path, "read the data file", failureReason(failure));
  }
  return list;
}

std::string dataFileBytesOf(const std::vector<float>& values) {
  try {
    return dataFileBytes(*listOfValues(values));
  } catch (const Failure& failure) {
    throw ToolError{"cannot make the data file: " + failureReason(failure)};
  }
}

void writeDataFileOf(const std::string& path, const std::vector<float>& values) {
  const auto list = listOfValues(values);

  struct stat info {};
  const bool existed = osCalls().lstat(path.c_str(), &info) == 0;
  // Only a regular file is ever replaced; a device or a FIFO stays as it is.
  if (osCalls().stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
      !S_ISDIR(info.st_mode)) {
    throw fileError(path, "write the data file", "it is not a regular file");
  }
  try {
    replaceDataFile(path, *list);
  } catch (const Failure& failure) {
    // The replacement creates the target before it writes anything; a
    // target that was new is taken away again while it is still empty.
    if (!existed && osCalls().lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size == 0) {
      osCalls().unlink(path.c_str());
    }
    throw fileError(path, "write the data file", failureReason(failure));
  }
}

}  // namespace tallimor
