// Writing and reading the data file, and replacing one safely.
#include "files/data_file.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "files/errno_failure.h"
#include "files/file_operations.h"
#include "files/record_image.h"
#include "system/file_replacement.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

constexpr std::int64_t kCountRecord = 2;
constexpr std::int64_t kFirstValueRecord = 3;
// The records of the longest data file: the header, the count, the values,
// the result's six records up to the band count, and the band counts.
constexpr std::int64_t kLongestDataFile = 2 + kListCapacity + 6 + kMaxBands;

// The header text held in the list, up to its terminating zero byte.
std::string_view headerText(const ListRecord& list) {
  return {list.fileHeaderText.data(),
          strnlen(list.fileHeaderText.data(), list.fileHeaderText.size())};
}

// Writes the list into records of either kind; see writeDataFile.
template <typename Records>
void writeRecords(Records& file, const ListRecord& list) {
  const std::int16_t n = list.dataCount;
  const std::int16_t b = list.result.resultDivideCount;
  if (n < 0 || n > kListCapacity) throw Failure{kIllegalFunctionCall};
  if (list.result.resultValid == 1 && (b < 0 || b > kMaxBands)) throw Failure{kIllegalFunctionCall};

  file.writeText(1, headerText(list));
  file.writeInteger(kCountRecord, n);
  for (int i = 1; i <= n; ++i) {
    file.writeSingle(kFirstValueRecord + i - 1, list.DataList[static_cast<std::size_t>(i)]);
  }
  std::int64_t record = n + 3;
  file.writeInteger(record++, list.result.resultValid);
  if (list.result.resultValid != 1) return;
  file.writeSingle(record++, list.result.resultSum);
  file.writeSingle(record++, list.result.resultAverage);
  file.writeInteger(record++, list.result.resultAboveCount);
  file.writeInteger(record++, list.result.resultBelowCount);
  file.writeInteger(record++, b);
  for (int k = 1; k <= b; ++k) {
    file.writeInteger(record++, list.result.bandCounts[static_cast<std::size_t>(k)]);
  }
}

// The failure of a file whose count of values or bands lies outside 0 to
// most, saying what it held.
Failure outOfRange(const char* counted, int count, int most) {
  return Failure::found(kUnusableDataFile, "",
                        std::string("its count of ") + counted + " is " + std::to_string(count) +
                            ", outside 0 to " + std::to_string(most));
}

// Reads the list from an image of the file; see readDataFile.
void readRecords(RecordImage& file, ListRecord& list) {
  // Everything is read into locals first, so a refused file stores nothing.
  const std::int16_t n = file.readInteger(kCountRecord);
  if (n < 0 || n > kListCapacity) throw outOfRange("values", n, kListCapacity);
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
    if (b < 0 || b > kMaxBands) throw outOfRange("bands", b, kMaxBands);
    for (int k = 1; k <= b; ++k) bands[static_cast<std::size_t>(k)] = file.readInteger(record++);
  }

  list.dataCount = n;
  std::copy(values.begin(), values.end(), list.DataList.begin() + 1);
  list.result.resultValid = valid;
  if (valid != 1) return;
  list.result.resultSum = sum;
  list.result.resultAverage = average;
  list.result.resultAboveCount = above;
  list.result.resultBelowCount = below;
  list.result.resultDivideCount = b;
  std::copy(bands.begin() + 1, bands.begin() + 1 + b, list.result.bandCounts.begin() + 1);
}

// A fresh data file of the list, encoded in memory.
RecordImage imageOf(const ListRecord& list) {
  // Room for the longest file, so the image never moves as it grows.
  RecordImage image(kDataRecordLength,
                    static_cast<std::size_t>(kLongestDataFile * kDataRecordLength));
  writeRecords(image, list);
  return image;
}

}  // namespace

void writeInPlace(const std::string& target, std::string_view bytes) {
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

void writeDataFile(RandomAccessFile& file, const ListRecord& list) { writeRecords(file, list); }

void readDataFile(RandomAccessFile& file, ListRecord& list) {
  RecordImage image = file.firstRecords(kLongestDataFile);
  readRecords(image, list);
}

std::string dataFileBytes(const ListRecord& list) { return std::string(imageOf(list).bytes()); }

DataFileReplacement::DataFileReplacement(const std::string& hostPath) {
  const int begun = replacement_.begin(hostPath);
  if (begun == 0) return;
  const Failure failure = replacementFailure(begun, replacement_.target());
  // A directory that takes no new file, while the file itself may be
  // written: the only way left is writing it in place.
  if (failure.code != kPermissionDenied || !replacement_.targetExists()) throw failure;
  inPlace_ = true;
}

void DataFileReplacement::write(const ListRecord& list) { writeImage(imageOf(list)); }

void DataFileReplacement::writeImage(const RecordImage& image) {
  const std::string_view bytes = image.bytes();
  if (inPlace_) {
    writeInPlace(replacement_.target(), bytes);
    return;
  }
  writeAt(replacement_.fd(), bytes.data(), bytes.size(), 0);
  if (const int committed = replacement_.commit(); committed != 0) {
    throw replacementFailure(committed, replacement_.target());
  }
}

void replaceDataFile(const std::string& hostPath, const ListRecord& list) {
  DataFileReplacement(hostPath).write(list);
}

void replaceRecordFile(const std::string& hostPath, const RecordImage& image) {
  try {
    DataFileReplacement(hostPath).writeImage(image);
  } catch (const Failure&) {
    writeInPlace(hostPath, image.bytes());
  }
}

RecordImage recordFileImage(const std::string& hostPath, int recordLength) {
  RandomAccessFile file(hostPath, recordLength, RecordAccess::Read);
  const std::int64_t records = (file.length() + recordLength - 1) / recordLength;
  RecordImage image = file.firstRecords(records);
  file.close();
  return image;
}

}  // namespace tallimor
