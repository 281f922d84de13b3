// Writing and reading the data file, and replacing one safely.
#include "files/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "files/io_errors.h"

namespace tallimor {
namespace {

constexpr std::int64_t kCountRecord = 2;
constexpr std::int64_t kFirstValueRecord = 3;
constexpr int kTemporaryNameTries = 100;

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
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(hostPath.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : hostPath;
}

// A temporary file beside the target, created new; a name left over by an
// earlier run is skipped.
RandomAccessFile createTemporaryBeside(const std::string& target, mode_t permissions,
                                       std::string& temporaryPath) {
  const std::string directory = directoryOf(target);
  const std::string base = target.substr(target.rfind('/') + 1).substr(0, 200);
  for (int attempt = 0;; ++attempt) {
    temporaryPath = (directory == "/" ? "" : directory) + "/." + base + ".~" +
                    std::to_string(getpid()) + "-" + std::to_string(attempt);
    try {
      RandomAccessFile file;
      file.createNew(temporaryPath, kDataRecordLength, permissions);
      return file;
    } catch (const Failure& failure) {
      if (failure.code != kPathFileAccessError || attempt + 1 == kTemporaryNameTries) throw;
    }
  }
}

// Empties the target and writes the list into it, flushed to the disk.
void writeDataFileInPlace(const std::string& target, const ListRecord& list) {
  closeFile(openDescriptor(target, O_WRONLY | O_TRUNC, 0));
  RandomAccessFile file(target, kDataRecordLength, RecordAccess::Write);
  writeDataFile(file, list);
  file.sync();
  file.close();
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

void replaceDataFile(const std::string& hostPath, const ListRecord& list) {
  const std::string target = replacementTarget(hostPath);

  // Opening the target for writing gives a read-only file, a directory or a
  // missing path the same failure a plain save meets, before any work; the
  // replacement keeps the old file's permission bits.
  mode_t permissions = 0;
  {
    const int fd = openDescriptor(target, O_WRONLY | O_CREAT, 0666);
    try {
      permissions = fileMode(fd);
    } catch (...) {
      osCalls().close(fd);
      throw;
    }
    closeFile(fd);
  }

  std::string temporaryPath;
  RandomAccessFile temporary;
  try {
    temporary = createTemporaryBeside(target, permissions, temporaryPath);
  } catch (const Failure& failure) {
    // A directory that takes no new file, while the file itself may be
    // written: the only way left is writing it in place, as the file was
    // written before it had a replacement.
    if (failure.code != kPermissionDenied) throw;
    writeDataFileInPlace(target, list);
    return;
  }
  try {
    writeDataFile(temporary, list);
    temporary.sync();
    temporary.close();
    renameFile(temporaryPath, target);
  } catch (...) {
    temporary = RandomAccessFile{};
    removeQuietly(temporaryPath);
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
