// Writing and reading the data file, and replacing one safely.
#include "files/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "files/io_errors.h"
#include "system/directory_stream.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

constexpr std::int64_t kCountRecord = 2;
constexpr std::int64_t kFirstValueRecord = 3;
constexpr int kTemporaryNameTries = 100;
// Between a temporary file's hidden name and its process and serial.
constexpr std::string_view kTemporaryMark = ".~";

// The header text held in the list, up to its terminating zero byte.
std::string_view headerText(const ListRecord& list) {
  return {list.fileHeaderText.data(),
          strnlen(list.fileHeaderText.data(), list.fileHeaderText.size())};
}

// The directory part of a host path ("." for a bare name).
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The path a replacement must land on: a link is followed to its file, so the
// link itself survives the save.
std::string replacementTarget(const std::string& hostPath) {
  std::unique_ptr<char, decltype(&std::free)> resolved(osCalls().realpath(hostPath.c_str()),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : hostPath;
}

// The name of a temporary file beside the target: the target's name hidden,
// with the process and a serial behind it, so that a name left by a process
// that no longer runs can be told and removed.
std::string temporaryName(const std::string& target, int attempt) {
  const std::string directory = directoryOf(target);
  const std::string base = target.substr(target.rfind('/') + 1).substr(0, 200);
  return (directory == "/" ? "" : directory) + "/." + base + std::string(kTemporaryMark) +
         std::to_string(getpid()) + "-" + std::to_string(attempt);
}

// Tries the temporary names in turn until the step takes one; a name left
// over by an earlier run is skipped.
template <typename Step>
std::string underFreeTemporaryName(const std::string& target, Step step) {
  for (int attempt = 0;; ++attempt) {
    std::string name = temporaryName(target, attempt);
    try {
      step(name);
      return name;
    } catch (const Failure& failure) {
      if (failure.code != kPathFileAccessError || attempt + 1 == kTemporaryNameTries) throw;
    }
  }
}

// The process a temporary name was made by, or 0 when the name is not one of
// a temporary file.
pid_t temporaryOwner(std::string_view name) {
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return 0;
  const std::string_view serials = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = serials.find('-');
  const auto digitsOnly = [](std::string_view digits) {
    return !digits.empty() && digits.size() < 10 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dash == std::string_view::npos || !digitsOnly(serials.substr(0, dash)) ||
      !digitsOnly(serials.substr(dash + 1))) {
    return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(serials.substr(0, dash))));
}

// Removes the temporary files of saves that were cut off (their process no
// longer runs), which nobody would ever rename; failing to is no failure.
void removeStaleTemporaries(const std::string& directory) {
  DirectoryStream dir(osCalls().opendir(directory.c_str()));
  if (!dir) return;
  while (const dirent* entry = osCalls().readdir(dir.get())) {
    const pid_t owner = temporaryOwner(entry->d_name);
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = (directory == "/" ? "" : directory) + "/" + entry->d_name;
    struct stat info {};
    if (osCalls().lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) removeQuietly(path);
  }
}

// A new file for the replacement, in the target's directory: one without a
// name where the file system makes such files, so that a save cut off leaves
// nothing behind, else one under a temporary name, set in temporaryPath.
RandomAccessFile createTemporaryBeside(const std::string& target, mode_t permissions,
                                       std::string& temporaryPath) {
  RandomAccessFile file;
  if (file.createUnnamed(directoryOf(target), kDataRecordLength, permissions)) return file;
  temporaryPath = underFreeTemporaryName(target, [&](const std::string& name) {
    file.createNew(name, kDataRecordLength, permissions);
  });
  return file;
}

// Writes the list over the target where no new file can be made beside it.
// The target is touched only once the new contents are ready in memory and
// the disk has set aside room for all of them, so a full disk leaves the old
// file whole; the contents then go in one write.
void writeDataFileInPlace(const std::string& target, const ListRecord& list) {
  const std::string bytes = dataFileBytes(list);
  const int fd = openRegularFile(target, O_WRONLY, 0);
  try {
    reserveSpace(fd, static_cast<std::int64_t>(bytes.size()));
    writeAt(fd, bytes.data(), bytes.size(), 0);
    setFileSize(fd, static_cast<std::int64_t>(bytes.size()));
    syncFile(fd);
  } catch (...) {
    osCalls().close(fd);
    throw;
  }
  closeFile(fd);
}

}  // namespace

void writeDataFile(RandomAccessFile& file, const ListRecord& list) {
  const std::int16_t n = list.dataCount;
  const std::int16_t b = list.resultDivideCount;
  if (n < 0 || n > kListCapacity) throw Failure{kIllegalFunctionCall};
  if (list.resultValid == 1 && (b < 0 || b > kMaxBands)) throw Failure{kIllegalFunctionCall};

  file.writeText(1, headerText(list));
  file.writeInteger(kCountRecord, n);
  for (int i = 1; i <= n; ++i) {
    file.writeSingle(kFirstValueRecord + i - 1, list.DataList[static_cast<std::size_t>(i)]);
  }
  std::int64_t record = n + 3;
  file.writeInteger(record++, list.resultValid);
  if (list.resultValid != 1) return;
  file.writeSingle(record++, list.resultSum);
  file.writeSingle(record++, list.resultAverage);
  file.writeInteger(record++, list.resultAboveCount);
  file.writeInteger(record++, list.resultBelowCount);
  file.writeInteger(record++, b);
  for (int k = 1; k <= b; ++k) {
    file.writeInteger(record++, list.bandCounts[static_cast<std::size_t>(k)]);
  }
}

void readDataFile(RandomAccessFile& file, ListRecord& list) {
  // Everything is read into locals first, so a refused file stores nothing.
  const std::int16_t n = file.readInteger(kCountRecord);
  if (n < 0 || n > kListCapacity) throw Failure{kUnusableDataFile};
  std::vector<float> values(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    values[static_cast<std::size_t>(i - 1)] = file.readSingle(kFirstValueRecord + i - 1);
  }
  std::int64_t record = n + 3;
  const std::int16_t valid = file.readInteger(record++);

  float sum = 0;
  float average = 0;
  std::int16_t above = 0;
  std::int16_t below = 0;
  std::int16_t b = 0;
  std::array<std::int16_t, kMaxBands + 1> bands{};
  if (valid == 1) {
    sum = file.readSingle(record++);
    average = file.readSingle(record++);
    above = file.readInteger(record++);
    below = file.readInteger(record++);
    b = file.readInteger(record++);
    if (b < 0 || b > kMaxBands) throw Failure{kUnusableDataFile};
    for (int k = 1; k <= b; ++k) bands[static_cast<std::size_t>(k)] = file.readInteger(record++);
  }

  list.dataCount = n;
  std::copy(values.begin(), values.end(), list.DataList.begin() + 1);
  list.resultValid = valid;
  if (valid != 1) return;
  list.resultSum = sum;
  list.resultAverage = average;
  list.resultAboveCount = above;
  list.resultBelowCount = below;
  list.resultDivideCount = b;
  std::copy(bands.begin() + 1, bands.begin() + 1 + b, list.bandCounts.begin() + 1);
}

std::string dataFileBytes(const ListRecord& list) {
  RandomAccessFile image;
  image.createInMemory(kDataRecordLength);
  writeDataFile(image, list);
  std::string bytes = image.contents();
  image.close();
  return bytes;
}

void replaceDataFile(const std::string& hostPath, const ListRecord& list) {
  const std::string target = replacementTarget(hostPath);

  // Opening the target for writing gives a read-only file, a directory or a
  // missing path the same failure a plain save meets, before any work, and
  // refuses anything but a regular file; the replacement keeps the old
  // file's permission bits.
  mode_t permissions = 0;
  {
    const int fd = openRegularFile(target, O_WRONLY | O_CREAT, 0666);
    try {
      permissions = fileMode(fd);
    } catch (...) {
      osCalls().close(fd);
      throw;
    }
    closeFile(fd);
  }
  removeStaleTemporaries(directoryOf(target));

  std::string temporaryPath;
  RandomAccessFile temporary;
  try {
    temporary = createTemporaryBeside(target, permissions, temporaryPath);
  } catch (const Failure& failure) {
    // A directory that takes no new file, while the file itself may be
    // written: the only way left is writing it in place.
    if (failure.code != kPermissionDenied) throw;
    writeDataFileInPlace(target, list);
    return;
  }
  try {
    writeDataFile(temporary, list);
    temporary.sync();
    if (temporaryPath.empty()) {
      // The file gets its name only now, when it is whole on the disk.
      temporaryPath =
          underFreeTemporaryName(target, [&](const std::string& name) { temporary.linkAs(name); });
    }
    temporary.close();
    // Only a regular file is ever replaced, whatever took its place meanwhile.
    requireRegularOrMissing(target);
    renameFile(temporaryPath, target);
  } catch (...) {
    temporary = RandomAccessFile{};
    if (!temporaryPath.empty()) removeQuietly(temporaryPath);
    throw;
  }
  // The new file is in place; flushing the directory makes the rename last.
  // A directory that cannot be flushed weakens only that, and must not make
  // a finished save look failed.
  try {
    syncDirectory(directoryOf(target));
  } catch (const Failure&) {
  }
}

}  // namespace tallimor
