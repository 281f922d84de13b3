// Writing and reading the records of the list journal.
#include "journal/journal_slots.h"

#include <algorithm>
#include <cstring>

#include "journal/crc32c.h"

namespace tallimor {
namespace {

constexpr std::uint32_t kRecordMagic = 0x524A4D54;  // "TMJR" in little-endian order
constexpr std::size_t kRecordHeaderBytes = 32;
// The header's bytes before its checksum.
constexpr std::size_t kCheckedHeaderBytes = 24;
constexpr std::size_t kFixedFieldBytes = 32 + 2 + 2 + 4 + 4 + 2 + 2 + 2 + 2 * (kMaxBands + 1);
constexpr std::size_t kLongestBase = kRecordHeaderBytes + 8 + kFixedFieldBytes +
                                     2 * (2 + kJournalNameLimit) + 8 +
                                     4 * std::size_t{kListCapacity};
static_assert(2 * kLongestBase <= kJournalSlotBytes, "a slot holds a base and as much again");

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
    if (bytes_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  // The next size bytes, or nothing when fewer are left.
  std::optional<std::span<const unsigned char>> take(std::size_t size) {
    if (bytes_.size() - at_ < size) return std::nullopt;
    const auto taken = bytes_.subspan(at_, size);
    at_ += size;
    return taken;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

// The sum format 2 records carry, still read: mixes the bytes into a
// 64-bit value.
void mix(std::uint64_t& hash, std::span<const unsigned char> bytes) {
  auto word = [&hash](std::uint64_t w) {
    hash = (hash ^ w) * 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 32;
  };
  word(bytes.size());
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes.data() + at, 8);
    word(w);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
  word(tail);
}

// The checksum of a record of the version over its header's first bytes
// and its body: a record torn by a power loss must not pass.
std::uint64_t checksum(std::uint16_t version, std::span<const unsigned char> header,
                       std::span<const unsigned char> body) {
  if (version == kJournalMixedSumVersion) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
    mix(hash, header);
    mix(hash, body);
    return hash;
  }
  return crc32c(body, crc32c(header));
}

std::string_view limited(std::string_view name) { return name.substr(0, kJournalNameLimit); }

void putName(std::vector<unsigned char>& out, std::string_view name) {
  put(out, static_cast<std::uint16_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
}

// A record's header as read, before its body is looked at.
struct RecordHeader {
  std::uint32_t magic = 0;
  std::uint16_t version = 0;
  std::uint16_t kind = 0;
  std::uint32_t length = 0;
  std::uint32_t zero = 0;
  std::uint64_t commit = 0;
  std::uint64_t sum = 0;
};

// A record's body, read and checked but not yet applied to a list.
struct RecordBody {
  std::int64_t time = 0;
  std::span<const unsigned char> fixedFields;
  std::string fileName;
  std::string filePath;
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::span<const unsigned char> values;
};

bool readName(Reader& in, std::string& name) {
  std::uint16_t length = 0;
  if (!in.get(length) || length > kJournalNameLimit) return false;
  const auto bytes = in.take(length);
  if (!bytes) return false;
  name.assign(bytes->begin(), bytes->end());
  return true;
}

// Where dataCount and resultDivideCount lie in the fixed fields.
constexpr std::size_t kCountAt = 32;
constexpr std::size_t kDivideCountAt = 32 + 2 + 2 + 4 + 4 + 2 + 2;

std::optional<RecordBody> readBody(std::span<const unsigned char> bytes, JournalRecordKind kind) {
  RecordBody body;
  Reader in(bytes);
  in.get(body.time);
  const auto fixed = in.take(kFixedFieldBytes);
  if (!fixed) return std::nullopt;
  body.fixedFields = *fixed;
  if (!readName(in, body.fileName) || !readName(in, body.filePath)) return std::nullopt;
  if (!in.get(body.first) || !in.get(body.count)) return std::nullopt;
  std::int16_t count = 0;
  std::int16_t divideCount = 0;
  std::memcpy(&count, fixed->data() + kCountAt, sizeof count);
  std::memcpy(&divideCount, fixed->data() + kDivideCountAt, sizeof divideCount);
  if (count < 0 || count > kListCapacity) return std::nullopt;
  if (divideCount < 0 || divideCount > kMaxBands) return std::nullopt;
  if (body.count < 0 || in.left() != 4 * static_cast<std::size_t>(body.count)) return std::nullopt;
  if (kind == JournalRecordKind::Base && (body.first != 1 || body.count != count)) {
    return std::nullopt;
  }
  if (body.count > 0 && (body.first < 1 || body.first - 1 + body.count > count)) {
    return std::nullopt;
  }
  body.values = *in.take(in.left());
  return body;
}

void apply(const RecordBody& body, JournalEntry& entry) {
  ListRecord& list = entry.list;
  Reader in(body.fixedFields);
  in.get(list.fileHeaderText);
  in.get(list.dataCount);
  in.get(list.result.resultValid);
  in.get(list.result.resultSum);
  in.get(list.result.resultAverage);
  in.get(list.result.resultAboveCount);
  in.get(list.result.resultBelowCount);
  in.get(list.result.resultDivideCount);
  in.get(list.result.bandCounts);
  list.fileHeaderText.back() = '\0';
  std::memcpy(list.DataList.data() + body.first, body.values.data(), body.values.size());
  entry.fileName = body.fileName;
  entry.filePath = body.filePath;
  entry.time = body.time;
}

// What one slot holds: its latest commit, or nothing; and whether a record
// of another format version stands in it.
struct SlotReading {
  std::optional<std::uint64_t> commit;
  bool otherVersion = false;
};

// Reads the record at the start of bytes when it is whole and of the kind;
// its length is added to `at`.
std::optional<RecordBody> readRecord(std::span<const unsigned char> bytes, JournalRecordKind kind,
                                     std::uint64_t commit, bool anyCommit, SlotReading& slot,
                                     std::size_t& at) {
  Reader in(bytes.subspan(at));
  RecordHeader h;
  if (!in.get(h.magic) || !in.get(h.version) || !in.get(h.kind) || !in.get(h.length) ||
      !in.get(h.zero) || !in.get(h.commit) || !in.get(h.sum)) {
    return std::nullopt;
  }
  if (h.magic != kRecordMagic) return std::nullopt;
  if (h.version < kJournalMixedSumVersion || h.version > kJournalFormatVersion) {
    // A version below the earliest one is no program's: a record cut off
    // before its version was whole (the file's zeros behind the magic), so
    // only the end of the slot.
    if (h.version > kJournalFormatVersion) slot.otherVersion = true;
    return std::nullopt;
  }
  if (h.kind != static_cast<std::uint16_t>(kind) || h.zero != 0) return std::nullopt;
  if (!anyCommit && h.commit != commit) return std::nullopt;
  const auto body = in.take(h.length);
  if (!body) return std::nullopt;
  if (checksum(h.version, bytes.subspan(at, kCheckedHeaderBytes), *body) != h.sum) {
    return std::nullopt;
  }
  std::optional<RecordBody> read = readBody(*body, kind);
  if (!read) return std::nullopt;
  at += kRecordHeaderBytes + h.length;
  slot.commit = h.commit;
  return read;
}

// Follows one slot from its base to its last whole record.
SlotReading readSlot(std::span<const unsigned char> bytes, JournalEntry& entry) {
  SlotReading slot;
  std::size_t at = 0;
  std::optional<RecordBody> body = readRecord(bytes, JournalRecordKind::Base, 0, true, slot, at);
  if (!body) return slot;
  entry = JournalEntry{};
  apply(*body, entry);
  while ((body = readRecord(bytes, JournalRecordKind::Change, *slot.commit + 1, false, slot, at))) {
    apply(*body, entry);
  }
  return slot;
}

}  // namespace

std::vector<unsigned char> journalFixedFields(const ListRecord& list) {
  std::vector<unsigned char> out;
  out.reserve(kFixedFieldBytes);
  const int count = list.dataCount < 0 || list.dataCount > kListCapacity ? 0 : list.dataCount;
  put(out, list.fileHeaderText);
  put(out, static_cast<std::int16_t>(count));
  put(out, list.result.resultValid);
  put(out, list.result.resultSum);
  put(out, list.result.resultAverage);
  put(out, list.result.resultAboveCount);
  put(out, list.result.resultBelowCount);
  put(out, list.result.resultDivideCount);
  put(out, list.result.bandCounts);
  return out;
}

std::size_t journalRecordBytes(const JournalRecordPlan& plan, std::size_t nameBytes) {
  const int values = plan.last >= plan.first ? plan.last - plan.first + 1 : 0;
  return kRecordHeaderBytes + 8 + kFixedFieldBytes + 4 + nameBytes + 8 +
         4 * static_cast<std::size_t>(values);
}

std::vector<unsigned char> journalRecord(const JournalRecordPlan& plan, const ListRecord& list,
                                         std::string_view fileName, std::string_view filePath) {
  fileName = limited(fileName);
  filePath = limited(filePath);
  const int values = plan.last >= plan.first ? plan.last - plan.first + 1 : 0;
  std::vector<unsigned char> out;
  out.reserve(journalRecordBytes(plan, fileName.size() + filePath.size()));
  put(out, kRecordMagic);
  put(out, plan.version);
  put(out, static_cast<std::uint16_t>(plan.kind));
  put(out, std::uint32_t{0});  // the body's length, known below
  put(out, std::uint32_t{0});
  put(out, plan.commit);
  put(out, std::uint64_t{0});  // the checksum, known below
  put(out, plan.time);
  const std::vector<unsigned char> fixed = journalFixedFields(list);
  out.insert(out.end(), fixed.begin(), fixed.end());
  putName(out, fileName);
  putName(out, filePath);
  put(out, static_cast<std::int32_t>(values > 0 ? plan.first : 1));
  put(out, static_cast<std::int32_t>(values));
  if (values > 0) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(list.DataList.data() + plan.first);
    out.insert(out.end(), bytes, bytes + 4 * static_cast<std::size_t>(values));
  }
  const auto length = static_cast<std::uint32_t>(out.size() - kRecordHeaderBytes);
  std::memcpy(out.data() + 8, &length, sizeof length);
  const std::span<const unsigned char> all(out);
  const std::uint64_t sum =
      checksum(plan.version, all.first(kCheckedHeaderBytes), all.subspan(kRecordHeaderBytes));
  std::memcpy(out.data() + kCheckedHeaderBytes, &sum, sizeof sum);
  return out;
}

JournalReading readJournal(std::span<const unsigned char> file) {
  JournalReading reading;
  if (std::all_of(file.begin(), file.end(), [](unsigned char b) { return b == 0; })) {
    return reading;
  }
  reading.content = JournalContent::Unreadable;
  std::optional<std::uint64_t> best;
  bool otherVersion = false;
  JournalEntry entry;
  for (int slot = 0; slot < 2; ++slot) {
    const auto at = static_cast<std::size_t>(journalSlotOffset(slot));
    if (at >= file.size()) break;
    const SlotReading read =
        readSlot(file.subspan(at, std::min(kJournalSlotBytes, file.size() - at)), entry);
    otherVersion = otherVersion || read.otherVersion;
    if (read.commit && (!best || *read.commit > *best)) {
      best = read.commit;
      reading.entry = entry;
    }
  }
  if (!best || otherVersion) return reading;
  reading.content = JournalContent::Entry;
  ListRecord& list = reading.entry.list;
  std::fill(list.DataList.begin() + 1 + list.dataCount, list.DataList.end(), 0.0F);
  return reading;
}

std::optional<ListRecord> latestJournalList(std::span<const unsigned char> file) {
  JournalReading reading = readJournal(file);
  if (reading.content != JournalContent::Entry) return std::nullopt;
  return reading.entry.list;
}

}  // namespace tallimor
