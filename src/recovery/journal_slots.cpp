// Writing and reading the slots of the list journal.
#include "recovery/journal_slots.h"

#include <algorithm>
#include <cstring>

namespace tallimor {
namespace {

constexpr std::uint32_t kSlotMagic = 0x314A4D54;  // "TMJ1" in little-endian order
constexpr std::size_t kSlotHeaderBytes = 24;
// The sum of what journalPayload writes before the values, which has to change with it: 50 bytes
// and, with band counts 0 to 21, another 44, so 94.
constexpr std::size_t kFixedPayloadBytes = 32 + 2 + 2 + 4 + 4 + 2 + 2 + 2 + 2 * (kMaxBands + 1);
// The fullest list must fit in one slot, or a commit to slot 0 would overwrite the start of slot
// 1.
static_assert(kSlotHeaderBytes + kFixedPayloadBytes + 4 * std::size_t{kListCapacity} <=
              kJournalSlotBytes);

// Appends the bytes of a plain value.
template <typename T>
void put(std::vector<unsigned char>& out, const T& value) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads plain values one after another from a span, refusing to run past it.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  template <typename T>
  bool get(T& value) {
    // The position never passes the size, so the subtraction cannot wrap. A refused read leaves
    // both the value and the position as they were.
    if (bytes_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

// A fast 64-bit checksum: a slot torn by a power loss must not pass, and a
// commit of a full list must cost next to nothing beside its write.
std::uint64_t checksum(std::uint64_t commit, std::span<const unsigned char> payload) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ commit;
  auto mix = [&hash](std::uint64_t word) {
    // Multiplying by an odd number and folding the high half down can both be undone, so a change
    // confined to one word always changes the result.
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 32;
  };
  // The tail is padded with zeros, so without the length a 94-byte payload and the same one with a
  // zero byte added would get the same sum.
  mix(payload.size());
  std::size_t at = 0;
  for (; at + 8 <= payload.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, payload.data() + at, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, payload.data() + at, payload.size() - at);
  mix(tail);
  return hash;
}

// The list in one slot with its commit number, when the slot is whole.
struct SlotList {
  std::uint64_t commit;
  ListRecord list;
};

std::optional<ListRecord> listFromPayload(std::span<const unsigned char> payload) {
  ListRecord list{};
  Reader in(payload);
  in.get(list.fileHeaderText);
  in.get(list.dataCount);
  in.get(list.resultValid);
  in.get(list.resultSum);
  in.get(list.resultAverage);
  in.get(list.resultAboveCount);
  in.get(list.resultBelowCount);
  in.get(list.resultDivideCount);
  // Checking this read alone is enough: the band counts are the largest field, so if an earlier
  // read ran short, this one does too.
  if (!in.get(list.bandCounts)) return std::nullopt;
  // The count is used as an index into DataList below, so it is bounded first.
  if (list.dataCount < 0 || list.dataCount > kListCapacity) return std::nullopt;
  if (list.resultDivideCount < 0 || list.resultDivideCount > kMaxBands) return std::nullopt;
  // The size must match exactly: a count of 3 needs 12 bytes left, no more and no fewer. The reads
  // in the loop therefore cannot fail.
  if (in.left() != 4 * static_cast<std::size_t>(list.dataCount)) return std::nullopt;
  for (int i = 1; i <= list.dataCount; ++i) in.get(list.DataList[static_cast<std::size_t>(i)]);
  list.fileHeaderText.back() = '\0';
  return list;
}

std::optional<SlotList> slotList(std::span<const unsigned char> slot) {
  Reader in(slot);
  std::uint32_t magic = 0;
  std::uint32_t length = 0;
  std::uint64_t commit = 0;
  std::uint64_t sum = 0;
  if (!in.get(magic) || !in.get(length) || !in.get(commit) || !in.get(sum)) return std::nullopt;
  // A slot still holding the zeros of a new file stops at the magic. The length is not yet proven
  // by the checksum, so it is held to the bytes present before subspan relies on it.
  if (magic != kSlotMagic || length > in.left()) return std::nullopt;
  // Bytes past the length may be left from an earlier, longer commit and are ignored.
  const auto payload = slot.subspan(kSlotHeaderBytes, length);
  if (checksum(commit, payload) != sum) return std::nullopt;
  std::optional<ListRecord> list = listFromPayload(payload);
  if (!list) return std::nullopt;
  return SlotList{commit, *list};
}

}  // namespace

std::vector<unsigned char> journalPayload(const ListRecord& list) {
  std::vector<unsigned char> out;
  // A count out of range is written as 0, so the slot reads back as an empty list instead of being
  // refused.
  const int count = list.dataCount < 0 || list.dataCount > kListCapacity ? 0 : list.dataCount;
  out.reserve(kFixedPayloadBytes + 4 * static_cast<std::size_t>(count));
  put(out, list.fileHeaderText);
  put(out, static_cast<std::int16_t>(count));
  put(out, list.resultValid);
  put(out, list.resultSum);
  put(out, list.resultAverage);
  put(out, list.resultAboveCount);
  put(out, list.resultBelowCount);
  put(out, list.resultDivideCount);
  put(out, list.bandCounts);
  // Values are numbered from 1, so element 0 is skipped here and in listFromPayload.
  const auto* values = reinterpret_cast<const unsigned char*>(list.DataList.data() + 1);
  out.insert(out.end(), values, values + 4 * static_cast<std::size_t>(count));
  return out;
}

std::vector<unsigned char> journalSlot(std::span<const unsigned char> payload,
                                       std::uint64_t commit) {
  std::vector<unsigned char> out;
  out.reserve(kSlotHeaderBytes + payload.size());
  put(out, kSlotMagic);
  put(out, static_cast<std::uint32_t>(payload.size()));
  put(out, commit);
  // The fields go out in the order slotList reads them, 24 bytes before the payload.
  put(out, checksum(commit, payload));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

std::optional<ListRecord> latestJournalList(std::span<const unsigned char> file) {
  std::optional<SlotList> best;
  for (std::uint64_t parity = 0; parity < 2; ++parity) {
    const auto at = static_cast<std::size_t>(journalSlotOffset(parity));
    if (at >= file.size()) break;
    std::optional<SlotList> slot =
        slotList(file.subspan(at, std::min(kJournalSlotBytes, file.size() - at)));
    // A commit is only ever written to its own slot.
    if (!slot || slot->commit % 2 != parity) continue;
    // With commits 4 and 5 both whole, 5 wins; if 5 was torn, 4 is still found.
    if (!best || slot->commit > best->commit) best = slot;
  }
  if (!best) return std::nullopt;
  return best->list;
}

}  // namespace tallimor
