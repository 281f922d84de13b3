// Records on the disk and records in an image in memory leave the same
// bytes: those of one write per field, reads seeing every earlier write and
// zeros past the end. A data file is saved in one write of its image and
// opened in one read, a failed write reported with its code and not tried
// again.
#include "files/record_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "console/failure.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "support/failure_of.h"
#include "support/os_calls_guard.h"
#include "support/temp_dir.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::failureOf;
using testing::fileBytes;
using testing::OsCallsGuard;
using testing::TempDir;
using testing::writeBytes;

constexpr int kRecordLength = 128;

// The file as one write per field leaves it: bytes past the end are zero.
class ModelFile {
 public:
  explicit ModelFile(Bytes start) : bytes_(std::move(start)) {}
  void put(std::int64_t record, const Bytes& field) {
    const auto at = static_cast<std::size_t>((record - 1) * kRecordLength);
    if (bytes_.size() < at + field.size()) bytes_.resize(at + field.size(), 0);
    std::copy(field.begin(), field.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The field's bytes as a reader sees them, zero past the end.
  Bytes get(std::int64_t record, std::size_t size) const {
    Bytes field(size, 0);
    const auto at = static_cast<std::size_t>((record - 1) * kRecordLength);
    for (std::size_t i = 0; i < size && at + i < bytes_.size(); ++i) field[i] = bytes_[at + i];
    return field;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// The little-endian bytes of a 16-bit value.
Bytes integerBytes(std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  return {static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>(bits >> 8)};
}

// The little-endian bytes of a single.
Bytes singleBytes(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return {static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>((bits >> 8) & 0xFF),
          static_cast<unsigned char>((bits >> 16) & 0xFF), static_cast<unsigned char>(bits >> 24)};
}

// The bytes of a text.
Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Runs a fixed mix of writes and reads on the records and the model
// together: runs of consecutive records (as a data file is written),
// rewrites of records just written, jumps back to the start, a jump far
// past the end, and texts; reads are checked against the model as they go.
template <typename Records>
void exercise(Records& records, const std::function<std::int64_t()>& length, ModelFile& model,
              bool reads) {
  std::mt19937 random(1234);
  std::int64_t record = 1;
  for (int step = 0; step < 30000; ++step) {
    const unsigned pick = random() % 100;
    if (pick < 2) {
      record = 1 + static_cast<std::int64_t>(random() % 40);  // back into the start
    } else if (pick < 3) {
      record -= 3;  // rewrite recent records
      record = std::max<std::int64_t>(record, 1);
    } else if (step == 20000) {
      record += 3000;  // far past the end: a hole
    }
    if (pick % 3 == 0) {
      const auto value = static_cast<std::int16_t>(random());
      records.writeInteger(record, value);
      model.put(record, integerBytes(value));
    } else if (pick % 3 == 1) {
      const float value = static_cast<float>(random()) / 7.0F;
      records.writeSingle(record, value);
      model.put(record, singleBytes(value));
    } else {
      const std::string text(random() % 20, static_cast<char>('a' + step % 26));
      records.writeText(record, text);
      Bytes field = integerBytes(static_cast<std::int16_t>(text.size()));
      field.insert(field.end(), text.begin(), text.end());
      model.put(record, field);
    }
    if (reads && pick < 10) {
      const std::int64_t back = std::max<std::int64_t>(1, record - static_cast<int>(pick));
      EXPECT_EQ(singleBytes(records.readSingle(back)), model.get(back, 4)) << step;
      EXPECT_EQ(integerBytes(records.readInteger(back + 1)), model.get(back + 1, 2)) << step;
    }
    if (step % 5000 == 0) {
      EXPECT_EQ(length(), static_cast<std::int64_t>(model.bytes().size())) << step;
    }
    ++record;
  }
}

TEST(RecordImage, FilesAndImagesLeaveTheBytesOfOneWriteEach) {
  TempDir dir;
  // An existing file whose old bytes between the fields must stay.
  Bytes old(300 * kRecordLength + 17);
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>(i * 7 + 1);
  const struct {
    const char* what;
    bool inMemory;
    const Bytes* start;
    bool reads;
  } cases[] = {
      {"a new file written only, the way a data file is saved", false, nullptr, false},
      {"an existing file", false, &old, false},
      {"reads between the writes of a file", false, nullptr, true},
      {"a new image", true, nullptr, false},
      {"an image of an existing file", true, &old, false},
      {"reads between the writes of an image", true, nullptr, true},
  };
  int serial = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModelFile model(c.start != nullptr ? *c.start : Bytes{});
    if (c.inMemory) {
      RecordImage image(kRecordLength);
      if (c.start != nullptr) {
        image.fill(c.start->size(), [&](unsigned char* bytes, std::size_t size) {
          std::copy(c.start->begin(), c.start->end(), bytes);
          return size;
        });
      }
      exercise(
          image, [&] { return static_cast<std::int64_t>(image.bytes().size()); }, model, c.reads);
      EXPECT_EQ(bytesOf(image.bytes()), model.bytes());
      continue;
    }
    const std::string path = dir.file("r" + std::to_string(++serial) + ".dat");
    if (c.start != nullptr) writeBytes(path, *c.start);
    RandomAccessFile file(path, kRecordLength,
                          c.reads ? RecordAccess::ReadWrite : RecordAccess::Write);
    exercise(
        file, [&] { return file.length(); }, model, c.reads);
    file.close();
    EXPECT_EQ(fileBytes(path), model.bytes());
  }
}

TEST(RecordImage, ReadsSeeZerosPastTheEndOfTheFileAndOfItsImage) {
  TempDir dir;
  Bytes bytes(3 * kRecordLength + 2, 0);
  bytes[0] = 5;
  bytes[3 * kRecordLength] = 9;  // record 4 holds the integer 9, cut after it
  writeBytes(dir.file("r.dat"), bytes);
  RandomAccessFile file(dir.file("r.dat"), kRecordLength, RecordAccess::Read);
  RecordImage whole = file.firstRecords(100);
  RecordImage cut = file.firstRecords(1);
  EXPECT_EQ(whole.bytes().size(), bytes.size()) << "an image is never longer than its file";
  EXPECT_EQ(cut.bytes().size(), static_cast<std::size_t>(kRecordLength));
  const auto readsOfTheFile = [](auto& records) {
    EXPECT_EQ(records.readInteger(4), 9);
    EXPECT_EQ(records.readInteger(1), 5);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(records.readSingle(4)), 9U);
    EXPECT_EQ(records.readInteger(100000), 0);
    EXPECT_EQ(records.readText(5000), "");
    EXPECT_EQ(records.readInteger(4), 9);
  };
  readsOfTheFile(file);
  readsOfTheFile(whole);
  EXPECT_EQ(cut.readInteger(1), 5);
  EXPECT_EQ(cut.readInteger(4), 0) << "the image ends where it was cut";
  // An image is only read from what may be read.
  RandomAccessFile writeOnly(dir.file("r.dat"), kRecordLength, RecordAccess::Write);
  EXPECT_EQ(failureOf([&] { writeOnly.firstRecords(1); }), kBadFileMode);
  EXPECT_EQ(failureOf([&] { RandomAccessFile().firstRecords(1); }), kBadFileNameOrNumber);
}

// The system calls that move a data file's bytes, counted.
int writeCalls = 0;
int readCalls = 0;
ssize_t countedPwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  ++writeCalls;
  return ::pwrite(fd, buffer, size, offset);
}
ssize_t countedWrite(int fd, const void* buffer, std::size_t size) {
  ++writeCalls;
  return ::write(fd, buffer, size);
}
ssize_t countedPread(int fd, void* buffer, std::size_t size, off_t offset) {
  ++readCalls;
  return ::pread(fd, buffer, size, offset);
}
ssize_t countedRead(int fd, void* buffer, std::size_t size) {
  ++readCalls;
  return ::read(fd, buffer, size);
}
ssize_t fullDiskPwrite(int, const void*, std::size_t, off_t) {
  ++writeCalls;
  errno = ENOSPC;
  return -1;
}

// A full list of varied values with a result of all its bands.
std::unique_ptr<ListRecord> fullList() {
  auto list = std::make_unique<ListRecord>();
  list->dataCount = kListCapacity;
  for (int i = 1; i <= kListCapacity; ++i) {
    list->DataList[static_cast<std::size_t>(i)] = static_cast<float>(i % 97) * 0.5F + 1.25F;
  }
  list->result.resultValid = 1;
  list->result.resultDivideCount = kMaxBands;
  for (int k = 1; k <= kMaxBands; ++k) list->result.bandCounts[static_cast<std::size_t>(k)] = k;
  return list;
}

TEST(RecordImage, ASaveIsOneWriteAndAnOpenOneRead) {
  TempDir dir;
  const std::string path = dir.file("MARKS.tmf");
  const auto list = fullList();
  const std::string image = dataFileBytes(*list);
  ASSERT_EQ(image.size(), 1283586U);  // record 10029 ends after its integer
  for (const char* what : {"a new file", "over the old file"}) {
    SCOPED_TRACE(what);
    OsCallsGuard guard;
    osCalls().pwrite = countedPwrite;
    osCalls().write = countedWrite;
    writeCalls = 0;
    replaceDataFile(path, *list);
    EXPECT_EQ(writeCalls, 1);
    EXPECT_EQ(fileBytes(path), bytesOf(image));
  }

  auto read = std::make_unique<ListRecord>();
  {
    OsCallsGuard guard;
    osCalls().pread = countedPread;
    osCalls().read = countedRead;
    readCalls = 0;
    RandomAccessFile file(path, kDataRecordLength, RecordAccess::Read);
    readDataFile(file, *read);
    EXPECT_EQ(readCalls, 1);
  }
  EXPECT_EQ(read->DataList, list->DataList);
  EXPECT_EQ(read->result.bandCounts, list->result.bandCounts);

  // The one write failing on a full disk is reported with its code, once.
  auto other = fullList();
  other->dataCount = 3;
  {
    OsCallsGuard guard;
    osCalls().pwrite = fullDiskPwrite;
    writeCalls = 0;
    EXPECT_EQ(failureOf([&] { replaceDataFile(path, *other); }), kDiskFull);
    EXPECT_EQ(writeCalls, 1);
  }
  EXPECT_EQ(fileBytes(path), bytesOf(image));
}

}  // namespace
}  // namespace tallimor
