// The bytes of the list journal, the hidden file that keeps the list on the
// disk while the program runs.
//
// The file is two slots of kJournalSlotBytes, written in turns: commit n
// goes to slot n % 2, so the commit before it is whole in the other slot
// while this one is being written. A slot is
//
//   u32 magic "TMJ1"   u32 payload length   u64 commit number   u64 checksum
//   payload: header text (32 bytes), dataCount, resultValid, resultSum,
//            resultAverage, resultAboveCount, resultBelowCount,
//            resultDivideCount, bandCounts 0 to 21, then values 1 to dataCount
//
// in the machine's own byte order (the file never leaves the machine). The
// checksum covers the commit number, the length and the payload, so a slot
// cut short by a power loss reads as no slot at all and the other one wins.
// Values past dataCount are not kept: no data file holds them either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "workspace/workspace.h"

namespace tallimor {

inline constexpr std::size_t kJournalSlotBytes = 40960;
inline constexpr std::size_t kJournalBytes = 2 * kJournalSlotBytes;

// The payload of a slot: everything of the list a data file keeps.
std::vector<unsigned char> journalPayload(const ListRecord& list);

// A whole slot, ready to be written at slotOffset(commit).
std::vector<unsigned char> journalSlot(std::span<const unsigned char> payload,
                                       std::uint64_t commit);

// Where the slot of a commit lies in the file.
inline std::int64_t journalSlotOffset(std::uint64_t commit) {
  return static_cast<std::int64_t>((commit % 2) * kJournalSlotBytes);
}

// The list of the latest whole commit in the bytes of a journal file;
// nothing when neither slot holds one (a file never written, cut short or
// of something else).
std::optional<ListRecord> latestJournalList(std::span<const unsigned char> file);

}  // namespace tallimor
