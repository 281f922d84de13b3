// Fuzzes the list journal's reader with any bytes, once as a whole journal
// file and once as the payload of a slot whose header and checksum are
// right. Whatever list comes back must lie within the list's capacities and
// must come back the same from a journal written afresh; a payload read as
// a list must be exactly the bytes a commit of that list writes, but for
// the header text's last byte, which always ends it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "recovery/journal_slots.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

// A list the reader gave: in range, and the same after a fresh commit.
void checkList(const ListRecord& list) {
  check(list.dataCount >= 0 && list.dataCount <= kListCapacity, "the count is within capacity");
  check(list.resultDivideCount >= 0 && list.resultDivideCount <= kMaxBands,
        "the band count is within its 21");
  check(list.fileHeaderText.back() == '\0', "the header text ends within its field");
  const std::vector<unsigned char> payload = journalPayload(list);
  std::vector<unsigned char> file(kJournalBytes);
  const std::vector<unsigned char> slot = journalSlot(payload, 7);
  std::copy(slot.begin(), slot.end(), file.begin() + journalSlotOffset(7));
  const std::optional<ListRecord> again = latestJournalList(file);
  check(again.has_value(), "a fresh commit of the list reads back");
  check(journalPayload(*again) == payload, "the list reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  if (const std::optional<ListRecord> list = latestJournalList(bytes)) checkList(*list);

  if (size > kJournalSlotBytes - 64) return 0;
  const std::vector<unsigned char> slot = journalSlot(bytes, 2);
  if (const std::optional<ListRecord> list = latestJournalList(slot)) {
    checkList(*list);
    // The header text's last byte always reads as its end.
    std::vector<unsigned char> expected(bytes.begin(), bytes.end());
    expected[31] = 0;
    check(journalPayload(*list) == expected,
          "a payload taken as a list is the bytes its commit writes");
  }
  return 0;
}
