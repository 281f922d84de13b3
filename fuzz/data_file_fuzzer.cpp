// Fuzzes the data-file reader with any bytes as a data file. What it reads
// must be what the bytes hold at each record, a refused file must leave the
// list as it was, and a list read must come back the same through the writer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/failure.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "fuzz_check.h"
#include "memory_files.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

constexpr const char* kPath = "LIST.TMF";
constexpr const char* kCopyPath = "COPY.TMF";

// The byte offset of a record.
std::size_t recordAt(std::int64_t record) {
  return static_cast<std::size_t>(record - 1) * kDataRecordLength;
}

// A list with something in every field, so that a field the reader must leave
// alone shows when it changes.
void fillMarked(ListRecord& list) {
  for (std::size_t i = 0; i < list.DataList.size(); ++i) {
    list.DataList[i] = -1.5F - static_cast<float>(i);
  }
  list.dataCount = 7;
  list.result.resultValid = 1;
  list.result.resultSum = 12.25F;
  list.result.resultAverage = 3.5F;
  list.result.resultAboveCount = 4;
  list.result.resultBelowCount = 5;
  list.result.resultDivideCount = 3;
  for (std::size_t k = 0; k < list.result.bandCounts.size(); ++k) {
    list.result.bandCounts[k] = static_cast<std::int16_t>(100 + k);
  }
  list.fileHeaderText = {'M', 'A', 'R', 'K'};
}

// Whether two lists agree in every field, singles bit for bit.
bool sameList(const ListRecord& a, const ListRecord& b) {
  for (std::size_t i = 0; i < a.DataList.size(); ++i) {
    if (!sameBits(a.DataList[i], b.DataList[i])) return false;
  }
  return a.dataCount == b.dataCount && a.result.resultValid == b.result.resultValid &&
         sameBits(a.result.resultSum, b.result.resultSum) &&
         sameBits(a.result.resultAverage, b.result.resultAverage) &&
         a.result.resultAboveCount == b.result.resultAboveCount &&
         a.result.resultBelowCount == b.result.resultBelowCount &&
         a.result.resultDivideCount == b.result.resultDivideCount &&
         a.result.bandCounts == b.result.bandCounts && a.fileHeaderText == b.fileHeaderText;
}

// Checks the header text record against the bytes: a length the record can
// hold gives exactly the stored text, any other is refused.
void checkHeader(RandomAccessFile& file, const Bytes& bytes) {
  const auto length = static_cast<std::uint16_t>(storedInteger(bytes, 0));
  const bool fits = length + 2U <= static_cast<unsigned>(kDataRecordLength);
  try {
    const std::string text = file.readText(1);
    check(fits, "a header longer than its record is refused");
    check(text.size() == length, "the header text has its stored length");
    for (std::size_t i = 0; i < text.size(); ++i) {
      const unsigned char stored = 2 + i < bytes.size() ? bytes[2 + i] : 0;
      check(static_cast<unsigned char>(text[i]) == stored, "the header text is the stored bytes");
    }
  } catch (const Failure& failure) {
    check(!fits && failure.code == kBadRecordLength, "only an overlong header is refused");
  }
}

// What a reader must make of the bytes: whether they are refused, and when not
// the list they hold over the marked one.
bool expectedList(const Bytes& bytes, const ListRecord& marked, ListRecord& expected) {
  expected = marked;
  const std::int16_t n = storedInteger(bytes, recordAt(2));
  if (n < 0 || n > kListCapacity) return false;
  const std::int16_t valid = storedInteger(bytes, recordAt(n + 3));
  if (valid == 1) {
    const std::int16_t b = storedInteger(bytes, recordAt(n + 8));
    if (b < 0 || b > kMaxBands) return false;
    expected.result.resultSum = storedSingle(bytes, recordAt(n + 4));
    expected.result.resultAverage = storedSingle(bytes, recordAt(n + 5));
    expected.result.resultAboveCount = storedInteger(bytes, recordAt(n + 6));
    expected.result.resultBelowCount = storedInteger(bytes, recordAt(n + 7));
    expected.result.resultDivideCount = b;
    for (int k = 1; k <= b; ++k) {
      expected.result.bandCounts[static_cast<std::size_t>(k)] =
          storedInteger(bytes, recordAt(n + 8 + k));
    }
  }
  expected.dataCount = n;
  for (int i = 1; i <= n; ++i) {
    expected.DataList[static_cast<std::size_t>(i)] = storedSingle(bytes, recordAt(2 + i));
  }
  expected.result.resultValid = valid;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The lists are large: kept out of the stack.
  static ListRecord marked;
  static ListRecord list;
  static ListRecord expected;
  static ListRecord copy;
  fillMarked(marked);
  const Bytes bytes(data, data + size);
  useMemoryDisk(kPath, data, size);

  const bool readable = expectedList(bytes, marked, expected);
  list = marked;
  RandomAccessFile file(kPath, kDataRecordLength, RecordAccess::Read);
  checkHeader(file, bytes);
  try {
    readDataFile(file, list);
    check(readable, "a file with counts out of range is refused");
  } catch (const Failure& failure) {
    check(!readable, "a file with counts in range is read");
    check(failure.code == kUnusableDataFile, "a refused file fails as unusable");
  }
  file.close();
  check(sameList(list, expected), "the list read is the list the records hold");

  if (readable) {
    RandomAccessFile out(kCopyPath, kDataRecordLength, RecordAccess::Write);
    writeDataFile(out, list);
    out.close();
    copy = marked;
    RandomAccessFile in(kCopyPath, kDataRecordLength, RecordAccess::Read);
    readDataFile(in, copy);
    in.close();
    check(sameList(copy, list), "a list written and read again is the same list");
  }
  check(allClosed(), "every descriptor is closed");
  return 0;
}
