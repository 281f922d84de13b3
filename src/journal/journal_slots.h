// The bytes of the list journal, the hidden file that keeps the list on the
// disk while the program runs.
//
// The file is two slots of kJournalSlotBytes. A slot begins with a base
// record, which holds the whole list, and goes on with change records, each
// holding what one commit changed: the list's fields, the name of its data
// file, and the stretch of values that differ from the commit before it.
// Commits are numbered from 1; in a slot each record's number is one more
// than the one before it. A commit is appended behind the last record of the
// slot in use, so it never touches a record already there; when it does not
// fit, or would be no smaller than the whole list, it is written as a base
// at the start of the other slot, whose older records then no longer count.
// A record is
//
//   u32 magic "TMJR"   u16 format version   u16 kind (1 base, 2 change)
//   u32 body length    u32 zero             u64 commit number
//   u64 checksum of everything before it and of the body: its CRC-32C
//       (crc32c.h), the upper 32 bits zero; format 2, still read, held a
//       64-bit sum of its own there
//   body: i64 commit time (seconds since the epoch), the fixed fields
//         (header text 32 bytes, dataCount, resultValid, resultSum,
//         resultAverage, resultAboveCount, resultBelowCount,
//         resultDivideCount, bandCounts 0 to 21), u16 length and the bytes
//         of the data file's name, the same of its directory prefix, i32 the
//         first value held, i32 how many values follow, then those values
//
// in the machine's own byte order (the file never leaves the machine). A
// record cut short by a power loss fails its checksum and ends its slot
// there: the commit before it wins. A record of a later format version
// than this program's makes the whole file unreadable, never misread; a
// version below 2 can only be a record cut off inside its version field.
// This program writes format 3 and reads formats 2 and 3.
// Values past dataCount are not kept: no data file holds them either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/list_record.h"

namespace tallimor {

inline constexpr std::size_t kJournalSlotBytes = std::size_t{96} * 1024;
inline constexpr std::size_t kJournalBytes = 2 * kJournalSlotBytes;
inline constexpr std::uint16_t kJournalFormatVersion = 3;
// The earliest format still read, whose records carry a sum of their own
// in place of the CRC-32C.
inline constexpr std::uint16_t kJournalMixedSumVersion = 2;
// Longer names are kept cut to this length.
inline constexpr std::size_t kJournalNameLimit = 1024;

// Where a slot begins in the file.
inline std::int64_t journalSlotOffset(int slot) {
  return static_cast<std::int64_t>(slot) * static_cast<std::int64_t>(kJournalSlotBytes);
}

// Everything a commit keeps: the list, the data file it was last loaded
// from or saved to, and when it was committed.
struct JournalEntry {
  ListRecord list{};
  std::string fileName;
  std::string filePath;
  std::int64_t time = 0;
};

enum class JournalRecordKind : std::uint16_t { Base = 1, Change = 2 };

// One record to be written: a base holds values 1 to dataCount; a change
// the values first to last (none when first > last).
struct JournalRecordPlan {
  JournalRecordKind kind;
  std::uint64_t commit;
  std::int64_t time;
  int first;
  int last;
  std::uint16_t version = kJournalFormatVersion;
};

// The record's bytes, for the list and its data file's name.
std::vector<unsigned char> journalRecord(const JournalRecordPlan& plan, const ListRecord& list,
                                         std::string_view fileName, std::string_view filePath);

// How many bytes the record of the plan takes, names included.
std::size_t journalRecordBytes(const JournalRecordPlan& plan, std::size_t nameBytes);

// The bytes of the fields a record keeps beside the values.
std::vector<unsigned char> journalFixedFields(const ListRecord& list);

// What a journal file holds: nothing ever committed (no bytes, or zeros
// only), a commit, or bytes no commit of this format can be read from.
enum class JournalContent { Nothing, Entry, Unreadable };

struct JournalReading {
  JournalContent content = JournalContent::Nothing;
  JournalEntry entry;
};

// The latest whole commit in the bytes of a journal file.
JournalReading readJournal(std::span<const unsigned char> file);

// The list of the latest whole commit; nothing when there is none.
std::optional<ListRecord> latestJournalList(std::span<const unsigned char> file);

}  // namespace tallimor
