// Loading and writing data files for the command, and the texts of the
// file layer's failure codes.
#include "tool/tool_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/ascii.h"
#include "console/failure.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "system/directory_names.h"
#include "system/file_replacement.h"
#include "system/os_calls.h"
#include "tool/tool_command.h"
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

namespace {

// The ending of a data file's name, compared without regard to case.
constexpr std::string_view kDataFileEnding = ".tmf";

// The data files in the directory, by name without regard to case.
std::vector<std::string> dataFilesIn(const std::string& directory) {
  std::vector<std::string> listed;
  if (const int err = namesInDirectory(directory, listed); err != 0) {
    throw fileError(directory, "read the directory", std::strerror(err));
  }
  const std::string prefix = directory.ends_with('/') ? directory : directory + "/";
  std::vector<std::string> names;
  for (std::string& name : listed) {
    struct stat info {};
    if (name.size() > kDataFileEnding.size() && lowerCase(name).ends_with(kDataFileEnding) &&
        osCalls().stat((prefix + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string lowerA = lowerCase(a);
    const std::string lowerB = lowerCase(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
  });
  if (names.empty()) {
    throw ToolError{directory + ": no data file (a name ending in .TMF, in any case) in it"};
  }
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(prefix + name);
  return files;
}

}  // namespace

GatheredFiles gatherDataFiles(const std::vector<std::string>& operands) {
  GatheredFiles gathered;
  for (const std::string& operand : operands) {
    struct stat info {};
    if (osCalls().stat(operand.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      gathered.files.push_back(operand);
      continue;
    }
    gathered.directoryNamed = true;
    try {
      const std::vector<std::string> files = dataFilesIn(operand);
      gathered.files.insert(gathered.files.end(), files.begin(), files.end());
    } catch (const ToolError& error) {
      gathered.failures.push_back(error);
    }
  }
  return gathered;
}

std::string filesReadNote(std::size_t read, std::size_t unread) {
  std::string note = std::string(kToolName) + ": " + std::to_string(read) +
                     (read == 1 ? " data file read" : " data files read");
  if (unread > 0) note += ", " + std::to_string(unread) + " not";
  return note;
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
  // Only a regular file is ever replaced; a device, a FIFO or a link that
  // leads nowhere stays as it is.
  std::string target;
  bool exists = false;
  if (replacementTarget(path, target, exists) == kNotRegularFile) {
    throw fileError(path, "write the data file", "it is not a regular file");
  }
  try {
    replaceDataFile(path, *list);
  } catch (const Failure& failure) {
    throw fileError(path, "write the data file", failureReason(failure));
  }
}

}  // namespace tallimor
