// Fuzzes the list journal's reader twice over. First with any bytes as a
// whole journal file: whatever list comes back must lie within the list's
// capacities and must come back the same from a base written afresh.
// Then with commits the bytes describe (a base, then changes to the count,
// the fields, a stretch of values and the names), written as the program
// writes them: the reader must give exactly the last commit, and with one
// byte of the last record changed, exactly the commit before it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "journal/journal_slots.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

// The bytes of the fuzzer's input, taken from the front; zeros once spent.
class Input {
 public:
  explicit Input(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  template <typename T>
  T take() {
    T value{};
    const std::size_t n = std::min(sizeof value, bytes_.size());
    std::memcpy(&value, bytes_.data(), n);
    bytes_ = bytes_.subspan(n);
    return value;
  }
  bool empty() const { return bytes_.empty(); }

 private:
  std::span<const unsigned char> bytes_;
};

// Whether two entries hold the same list (values 1 to dataCount, the
// fields), the same names and the same time.
bool sameEntry(const JournalEntry& a, const JournalEntry& b) {
  if (journalFixedFields(a.list) != journalFixedFields(b.list)) return false;
  // Bytes, not numbers: a value may be a NaN, which equals nothing.
  const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(a.list.dataCount);
  return std::memcmp(a.list.DataList.data() + 1, b.list.DataList.data() + 1, bytes) == 0 &&
         a.fileName == b.fileName && a.filePath == b.filePath && a.time == b.time;
}

// An entry the reader gave: in range, and the same from a base of its own.
void checkReadBack(const JournalEntry& entry) {
  const ListRecord& list = entry.list;
  check(list.dataCount >= 0 && list.dataCount <= kListCapacity, "the count is within capacity");
  check(list.result.resultDivideCount >= 0 && list.result.resultDivideCount <= kMaxBands,
        "the band count is within its 21");
  check(list.fileHeaderText.back() == '\0', "the header text ends within its field");
  const JournalRecordPlan plan{JournalRecordKind::Base, 7, entry.time, 1, list.dataCount};
  const std::vector<unsigned char> record =
      journalRecord(plan, list, entry.fileName, entry.filePath);
  std::vector<unsigned char> file(kJournalBytes);
  std::copy(record.begin(), record.end(), file.begin() + journalSlotOffset(1));
  const JournalReading again = readJournal(file);
  check(again.content == JournalContent::Entry, "a fresh base of the list reads back");
  check(sameEntry(again.entry, entry), "the list reads back the same");
}

// A short name out of the input.
std::string nameFrom(Input& in) {
  const auto length = static_cast<std::size_t>(in.take<std::uint8_t>() % 12);
  std::string name;
  for (std::size_t i = 0; i < length; ++i) name += static_cast<char>(in.take<std::uint8_t>());
  return name;
}

// Writes the commits the input describes into slot 0 and reads them back.
void checkCommits(std::span<const unsigned char> bytes) {
  Input in(bytes);
  std::vector<unsigned char> file(kJournalBytes);
  std::size_t at = 0;
  JournalEntry now;
  JournalEntry before;
  std::size_t lastRecordAt = 0;
  std::size_t lastRecordBytes = 0;
  for (std::uint64_t commit = 1; !in.empty() && commit <= 16; ++commit) {
    JournalEntry next = now;
    ListRecord& list = next.list;
    const int oldCount = list.dataCount;
    list.dataCount = static_cast<std::int16_t>(in.take<std::uint16_t>() % 301);
    list.result.resultValid = in.take<std::int16_t>();
    list.result.resultSum = in.take<float>();
    list.result.resultDivideCount =
        static_cast<std::int16_t>(in.take<std::uint8_t>() % (kMaxBands + 1));
    list.fileHeaderText[in.take<std::uint8_t>() % 31] = static_cast<char>(in.take<std::uint8_t>());
    // A stretch of values changes; values beyond an old count are new.
    const int count = list.dataCount;
    int first = count > 0 ? 1 + in.take<std::uint16_t>() % count : 1;
    int last = count > 0 ? first + in.take<std::uint8_t>() % (count - first + 1) : 0;
    for (int i = first; i <= last; ++i)
      list.DataList[static_cast<std::size_t>(i)] = in.take<float>();
    if (count > oldCount) {
      first = std::min(first, oldCount + 1);
      last = std::max(last, count);
    }
    if (in.take<std::uint8_t>() % 4 == 0) next.fileName = nameFrom(in);
    next.time = in.take<std::int64_t>();
    const bool base = commit == 1;
    const JournalRecordPlan plan{base ? JournalRecordKind::Base : JournalRecordKind::Change, commit,
                                 next.time, base ? 1 : first, base ? count : last};
    const std::vector<unsigned char> record =
        journalRecord(plan, list, next.fileName, next.filePath);
    if (at + record.size() > kJournalSlotBytes) break;
    std::copy(record.begin(), record.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    lastRecordAt = at;
    lastRecordBytes = record.size();
    at += record.size();
    before = now;
    now = next;
  }
  if (lastRecordBytes == 0) return;
  JournalReading read = readJournal(file);
  check(read.content == JournalContent::Entry, "whole commits read back");
  check(sameEntry(read.entry, now), "the reader gives the last commit");

  // One byte of the last record changed (past its magic and version, which
  // would make it another format's): the commit before it wins.
  if (lastRecordAt == 0) return;
  const std::size_t torn = lastRecordAt + 8 + bytes.size() % (lastRecordBytes - 8);
  file[torn] ^= static_cast<unsigned char>(1 + bytes.front() % 255);
  read = readJournal(file);
  check(read.content == JournalContent::Entry, "a torn last record leaves the one before");
  check(sameEntry(read.entry, before), "the reader gives the commit before the torn one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  const JournalReading reading = readJournal(bytes);
  if (reading.content == JournalContent::Entry) checkReadBack(reading.entry);
  if (size > 0) checkCommits(bytes);
  return 0;
}
