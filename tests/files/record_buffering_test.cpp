// Record files gather the writes that continue a file past its end and read
// through a window: the bytes on the disk must be exactly those of one
// write per field, reads must see every earlier write, and a write that
// fails when handed over must still be reported with its code.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "console/failure.h"
#include "files/io_errors.h"
#include "files/record_file.h"
#include "support/os_calls_guard.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::Bytes;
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

// Runs a fixed mix of writes and reads on the file and the model together:
// runs of consecutive records (as a data file is written), rewrites of
// records just written, jumps back into the part on the disk, a jump far
// past the end, and texts; reads are checked against the model as they go.
void exercise(RandomAccessFile& file, ModelFile& model, bool reads) {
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
      file.writeInteger(record, value);
      model.put(record, integerBytes(value));
    } else if (pick % 3 == 1) {
      const float value = static_cast<float>(random()) / 7.0F;
      file.writeSingle(record, value);
      model.put(record, singleBytes(value));
    } else {
      const std::string text(random() % 20, static_cast<char>('a' + step % 26));
      file.writeText(record, text);
      Bytes field = integerBytes(static_cast<std::int16_t>(text.size()));
      field.insert(field.end(), text.begin(), text.end());
      model.put(record, field);
    }
    if (reads && pick < 10) {
      const std::int64_t back = std::max<std::int64_t>(1, record - static_cast<int>(pick));
      EXPECT_EQ(singleBytes(file.readSingle(back)), model.get(back, 4)) << step;
      EXPECT_EQ(integerBytes(file.readInteger(back + 1)), model.get(back + 1, 2)) << step;
    }
    if (step % 5000 == 0) {
      EXPECT_EQ(file.length(), static_cast<std::int64_t>(model.bytes().size())) << step;
    }
    ++record;
  }
}

TEST(RecordBuffering, GatheredWritesLeaveTheBytesOfOneWriteEach) {
  TempDir dir;
  // A new file written only, the way a data file is saved.
  {
    ModelFile model({});
    RandomAccessFile file(dir.file("new.dat"), kRecordLength, RecordAccess::Write);
    exercise(file, model, false);
    file.close();
    EXPECT_EQ(fileBytes(dir.file("new.dat")), model.bytes());
  }
  // An existing file whose old bytes between the fields must stay.
  {
    Bytes old(300 * kRecordLength + 17);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<unsigned char>(i * 7 + 1);
    writeBytes(dir.file("old.dat"), old);
    ModelFile model(old);
    RandomAccessFile file(dir.file("old.dat"), kRecordLength, RecordAccess::Write);
    exercise(file, model, false);
    file.close();
    EXPECT_EQ(fileBytes(dir.file("old.dat")), model.bytes());
  }
  // Reads between the writes see every write made before them.
  {
    ModelFile model({});
    RandomAccessFile file;
    file.createNew(dir.file("both.dat"), kRecordLength, 0644);
    exercise(file, model, true);
    file.close();
    EXPECT_EQ(fileBytes(dir.file("both.dat")), model.bytes());
  }
}

TEST(RecordBuffering, ReadsThroughTheWindowSeeZerosPastTheEnd) {
  TempDir dir;
  Bytes bytes(3 * kRecordLength + 2, 0);
  bytes[0] = 5;
  bytes[3 * kRecordLength] = 9;  // record 4 holds the integer 9, cut after it
  writeBytes(dir.file("r.dat"), bytes);
  RandomAccessFile file(dir.file("r.dat"), kRecordLength, RecordAccess::Read);
  EXPECT_EQ(file.readInteger(4), 9);
  EXPECT_EQ(file.readInteger(1), 5);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(file.readSingle(4)), 9U);
  EXPECT_EQ(file.readInteger(100000), 0);
  EXPECT_EQ(file.readText(5000), "");
  EXPECT_EQ(file.readInteger(4), 9);
}

// A failure while the gathered writes are handed over.
int failingPwriteCalls = 0;
ssize_t fullDiskPwrite(int, const void*, std::size_t, off_t) {
  ++failingPwriteCalls;
  errno = ENOSPC;
  return -1;
}

TEST(RecordBuffering, AHandOverThatFailsIsReportedWithItsCode) {
  TempDir dir;
  struct Case {
    const char* what;
    void (*handOver)(RandomAccessFile&);
  };
  for (const Case c : {Case{"close", [](RandomAccessFile& f) { f.close(); }},
                       Case{"sync", [](RandomAccessFile& f) { f.sync(); }},
                       Case{"length", [](RandomAccessFile& f) { f.length(); }}}) {
    SCOPED_TRACE(c.what);
    OsCallsGuard guard;
    RandomAccessFile file;
    file.createNew(dir.file(std::string(c.what) + ".dat"), kRecordLength, 0644);
    osCalls().pwrite = fullDiskPwrite;
    failingPwriteCalls = 0;
    for (int r = 1; r <= 100; ++r) file.writeSingle(r, 1.5F);
    int code = 0;
    try {
      c.handOver(file);
    } catch (const Failure& failure) {
      code = failure.code;
    }
    EXPECT_EQ(code, kDiskFull);
    EXPECT_EQ(failingPwriteCalls, 1);
    // What failed is not tried again; a closed file stays closed.
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(failingPwriteCalls, 1);
  }
}

}  // namespace
}  // namespace tallimor
