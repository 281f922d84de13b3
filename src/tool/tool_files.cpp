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
#include "tool/tool_error.h"

namespace tallimor {

std::string failureText(int code) {
  switch (code) {
    case kFileNotFound:
      return "file not found";
    case kDeviceIoError:
      return "input/output error";
    case kDiskFull:
      return "the disk is full";
    case kBadFileName:
      return "bad file name";
    case kPermissionDenied:
      return "permission denied";
    case kPathFileAccessError:
      return "path/file access error";
    case kPathNotFound:
      return "path not found";
    case kBadRecordLength:
      return "a text field does not fit its record";
    default:
      return "failure " + std::to_string(code);
  }
}

void requireReadableFile(const std::string& path, std::string_view what) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    throw ToolError{path + ": cannot open the " + std::string(what) + ": " + std::strerror(errno)};
  }
  if (S_ISDIR(info.st_mode)) {
    throw ToolError{path + ": cannot open the " + std::string(what) + ": it is a directory"};
  }
  // A FIFO or a device would make the reading wait, or read what is no file.
  if (!S_ISREG(info.st_mode)) {
    throw ToolError{path + ": cannot open the " + std::string(what) + ": it is not a regular file"};
  }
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
    // A value count or band count out of range fails as a bad disk does.
    const std::string reason = failure.code == kUnusableDataFile
                                   ? "a count in it is out of range, or an input/output error"
                                   : failureText(failure.code);
    throw ToolError{path + ": cannot read the data file: " + reason};
  }
  return list;
}

std::string dataFileBytesOf(const std::vector<float>& values) {
  try {
    return dataFileBytes(*listOfValues(values));
  } catch (const Failure& failure) {
    throw ToolError{"cannot make the data file: " + failureText(failure.code)};
  }
}

void writeDataFileOf(const std::string& path, const std::vector<float>& values) {
  const auto list = listOfValues(values);

  struct stat info {};
  const bool existed = ::lstat(path.c_str(), &info) == 0;
  // Only a regular file is ever replaced; a device or a FIFO stays as it is.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    throw ToolError{path + ": cannot write the data file: it is not a regular file"};
  }
  try {
    replaceDataFile(path, *list);
  } catch (const Failure& failure) {
    // The replacement creates the target before it writes anything; a
    // target that was new is taken away again while it is still empty.
    if (!existed && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size == 0) {
      ::unlink(path.c_str());
    }
    throw ToolError{path + ": cannot write the data file: " + failureText(failure.code)};
  }
}

}  // namespace tallimor
