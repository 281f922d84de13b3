// Loading and writing data files for the command, and the texts of the
// file layer's failure codes.
#include "tool/tool_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/ascii.h"
#include "console/code_page.h"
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
  list->result.resultValid = 0;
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
// The beginning of an emergency file's name ("TMir 1.TMF"), without regard to case.
constexpr std::string_view kEmergencyFileStart = "tmir ";

// Why the entry of a data file's name cannot be read as one; empty for a
// regular file (or a link to one).
std::string whyLeftOut(const std::string& path) {
  struct stat link {};
  const bool isLink = osCalls().lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  struct stat info {};
  if (osCalls().stat(path.c_str(), &info) != 0) {
    if (isLink && errno == ENOENT) return "it is a link to nothing that exists";
    return std::strerror(errno);
  }
  if (S_ISREG(info.st_mode)) return {};
  const std::string what = S_ISDIR(info.st_mode)                            ? "a directory"
                           : S_ISFIFO(info.st_mode)                         ? "a FIFO"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                           : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                            : "no regular file";
  return isLink ? "it is a link to " + what : "it is " + what;
}

// The failure of an entry a directory's data files leave out.
ToolError leftOutError(const std::string& path, const std::string& why) {
  return ToolError{path + ": left out: " + why};
}

// The line that tells of the emergency files left out of a directory.
std::string emergencyNote(const std::string& directory, const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  const bool one = names.size() == 1;
  return directory + ": " +
         (one ? "an emergency file" : std::to_string(names.size()) + " emergency files") +
         " left out (" + list + "): " +
         (one ? "a copy of a list saved after a crash, not a class; name it to read it"
              : "copies of a list saved after a crash, not classes; name one to read it");
}

// The data files in the directory into gathered, by name without regard to
// case; each entry of a data file's name that is no regular file is a
// failure, and the emergency files are left out with a note.
void gatherDirectory(const std::string& directory, GatheredFiles& gathered) {
  std::vector<std::string> listed;
  if (const int err = namesInDirectory(directory, listed); err != 0) {
    gathered.failures.push_back(fileError(directory, "read the directory", std::strerror(err)));
    return;
  }
  std::sort(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
    // The case of the letters of the screen's code page is left aside, as
    // the program's look-up of a name leaves it.
    const std::string foldedA = caseFolded(a);
    const std::string foldedB = caseFolded(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
  });
  const std::string prefix = directory.ends_with('/') ? directory : directory + "/";
  std::vector<std::string> emergency;
  std::size_t found = 0;
  for (const std::string& name : listed) {
    const std::string lower = lowerCase(name);
    if (name.size() <= kDataFileEnding.size() || !lower.ends_with(kDataFileEnding)) continue;
    const std::string path = prefix + name;
    if (const std::string why = whyLeftOut(path); !why.empty()) {
      gathered.failures.push_back(leftOutError(path, why));
      ++found;
    } else if (lower.starts_with(kEmergencyFileStart)) {
      emergency.push_back(name);
    } else {
      gathered.files.push_back(path);
      ++found;
    }
  }
  if (!emergency.empty()) gathered.notes.push_back(emergencyNote(directory, emergency));
  if (found == 0) {
    gathered.failures.push_back(
        ToolError{directory + ": no data file (a name ending in .TMF, in any case) in it"});
  }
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
    gatherDirectory(operand, gathered);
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
