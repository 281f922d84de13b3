// Fuzzes the record file under every reader: the fuzz bytes are a file's
// first contents and then a run of operations on it (opening with a record
// length and an access, reading, writing, asking the length, flushing,
// closing). Each operation is held against a plain array of the file's
// bytes: a read gives the bytes there (zero past the end), a refused
// operation fails with its code and changes nothing, and once the file is
// closed its bytes are exactly those of one write per field, gathered or not.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/failure.h"
#include "files/record_file.h"
#include "fuzz_check.h"
#include "memory_files.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

constexpr const char* kPath = "RECORDS.DAT";
constexpr std::int64_t kLastRecord = 2147483647;
// Writes stay below this offset, so the memory disk stays small; it is well
// past the size at which gathered writes are handed over.
constexpr std::int64_t kLongestWrittenFile = 3 * 1024 * 1024;

// The file as it must be, and how it is open.
struct Model {
  Bytes bytes;
  bool open = false;
  int recordLength = 1;
  RecordAccess access = RecordAccess::Read;
};

// The failure code an operation on a field must give before touching the
// file, or 0 when it may go ahead.
int refusal(const Model& model, std::int64_t record, std::size_t end, bool writing) {
  if (!model.open) return kBadFileNameOrNumber;
  if (record < 1 || record > kLastRecord) return kBadRecordNumber;
  if (end > static_cast<std::size_t>(model.recordLength)) return kBadRecordLength;
  const RecordAccess refused = writing ? RecordAccess::Read : RecordAccess::Write;
  if (model.access == refused) return kBadFileMode;
  return 0;
}

// The model's bytes at an offset, zero past its end.
Bytes modelBytes(const Model& model, std::int64_t offset, std::size_t size) {
  Bytes out(size, 0);
  for (std::size_t i = 0; i < size; ++i) {
    const auto at = static_cast<std::size_t>(offset) + i;
    if (at < model.bytes.size()) out[i] = model.bytes[at];
  }
  return out;
}

// Stores bytes into the model, a gap before them as zero bytes.
void modelWrite(Model& model, std::int64_t offset, const Bytes& field) {
  const auto end = static_cast<std::size_t>(offset) + field.size();
  if (end > model.bytes.size()) model.bytes.resize(end, 0);
  std::copy(field.begin(), field.end(), model.bytes.begin() + offset);
}

// The byte offset of a record, or 0 for a number no record has.
std::int64_t offsetOf(const Model& model, std::int64_t record) {
  return record >= 1 && record <= kLastRecord ? (record - 1) * model.recordLength : 0;
}

// Runs an operation that the model says fails with `expected` (0: succeeds).
template <class Operation>
bool runs(int expected, Operation operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    check(failure.code == expected && expected != 0, "an operation fails only with its code");
    return false;
  }
  check(expected == 0, "a refused operation fails");
  return true;
}

// A record number: mostly near the end of the file, where writes gather,
// sometimes anywhere, sometimes one no record file can have.
std::int64_t pickRecord(FuzzedDataProvider& in, const Model& model, bool writing) {
  const std::int64_t length = model.recordLength;
  const std::int64_t endRecord = static_cast<std::int64_t>(model.bytes.size()) / length + 1;
  const std::int64_t lastWritable = std::max<std::int64_t>(1, kLongestWrittenFile / length);
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return in.PickValueInArray<std::int64_t>({0, -1, kLastRecord + 1, INT64_MIN});
    case 1:
      return writing ? in.ConsumeIntegralInRange<std::int64_t>(1, lastWritable)
                     : in.ConsumeIntegralInRange<std::int64_t>(1, kLastRecord);
    default: {
      const std::int64_t record = endRecord + in.ConsumeIntegralInRange<std::int64_t>(-8, 8);
      return std::clamp<std::int64_t>(record, 1, lastWritable);
    }
  }
}

// Opens the file with a record length and an access the fuzz bytes choose.
void openFile(FuzzedDataProvider& in, RandomAccessFile& file, Model& model) {
  const int length = in.ConsumeBool() ? in.PickValueInArray({1, 2, 4, 20, 128, 32767, 0, 32768})
                                      : in.ConsumeIntegralInRange(1, 2000);
  const RecordAccess access =
      in.PickValueInArray({RecordAccess::Read, RecordAccess::Write, RecordAccess::ReadWrite});
  int expected = 0;
  if (model.open) {
    expected = kFileAlreadyOpen;
  } else if (length < 1 || length > 32767) {
    expected = kBadRecordLength;
  }
  if (runs(expected, [&] { file.open(kPath, length, access); })) {
    model.open = true;
    model.recordLength = length;
    model.access = access;
  }
}

// Reads a field of the chosen kind and holds it against the model.
void readField(FuzzedDataProvider& in, RandomAccessFile& file, const Model& model) {
  const std::int64_t record = pickRecord(in, model, false);
  const std::int64_t offset = offsetOf(model, record);
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      std::int16_t value = 0;
      if (runs(refusal(model, record, 2, false), [&] { value = file.readInteger(record); })) {
        const Bytes stored = modelBytes(model, offset, 2);
        check(value == storedInteger(stored, 0), "an integer reads as stored");
      }
      break;
    }
    case 1: {
      float value = 0;
      if (runs(refusal(model, record, 4, false), [&] { value = file.readSingle(record); })) {
        const Bytes stored = modelBytes(model, offset, 4);
        check(sameBits(value, storedSingle(stored, 0)), "a single reads as stored");
      }
      break;
    }
    default: {
      const auto at = in.ConsumeIntegralInRange<std::size_t>(0, 40);
      int expected = refusal(model, record, at + 2, false);
      Bytes stored;
      if (expected == 0) {
        const std::size_t length = static_cast<std::uint16_t>(
            storedInteger(modelBytes(model, offset + static_cast<std::int64_t>(at), 2), 0));
        if (at + 2 + length > static_cast<std::size_t>(model.recordLength)) {
          expected = kBadRecordLength;
        } else {
          stored = modelBytes(model, offset + static_cast<std::int64_t>(at) + 2, length);
        }
      }
      std::string text;
      if (runs(expected, [&] { text = file.readText(record, at); })) {
        check(Bytes(text.begin(), text.end()) == stored, "a text reads as stored");
      }
      break;
    }
  }
}

// Writes a field of the chosen kind, into the model as well when it may.
void writeField(FuzzedDataProvider& in, RandomAccessFile& file, Model& model) {
  const std::int64_t record = pickRecord(in, model, true);
  const std::int64_t offset = offsetOf(model, record);
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      const auto value = in.ConsumeIntegral<std::int16_t>();
      const auto bits = static_cast<std::uint16_t>(value);
      const Bytes field{static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8)};
      if (runs(refusal(model, record, 2, true), [&] { file.writeInteger(record, value); })) {
        modelWrite(model, offset, field);
      }
      break;
    }
    case 1: {
      const auto bits = in.ConsumeIntegral<std::uint32_t>();
      Bytes field(4);
      for (std::size_t i = 0; i < 4; ++i) field[i] = static_cast<unsigned char>(bits >> (8 * i));
      if (runs(refusal(model, record, 4, true),
               [&] { file.writeSingle(record, std::bit_cast<float>(bits)); })) {
        modelWrite(model, offset, field);
      }
      break;
    }
    default: {
      const auto at = in.ConsumeIntegralInRange<std::size_t>(0, 40);
      const std::string text = in.ConsumeRandomLengthString(200);
      Bytes field{static_cast<unsigned char>(text.size()),
                  static_cast<unsigned char>(text.size() >> 8)};
      field.insert(field.end(), text.begin(), text.end());
      if (runs(refusal(model, record, at + field.size(), true),
               [&] { file.writeText(record, text, at); })) {
        modelWrite(model, offset + static_cast<std::int64_t>(at), field);
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Model model;
  model.bytes = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange(0, 600));
  useMemoryDisk(kPath, model.bytes.data(), model.bytes.size());
  {
    RandomAccessFile file;
    openFile(in, file, model);
    for (int steps = 0; steps < 200 && in.remaining_bytes() > 0; ++steps) {
      switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
        case 1:
        case 2:
          readField(in, file, model);
          break;
        case 3:
        case 4:
        case 5:
          writeField(in, file, model);
          break;
        case 6: {
          std::int64_t length = 0;
          if (runs(model.open ? 0 : kBadFileNameOrNumber, [&] { length = file.length(); })) {
            check(length == static_cast<std::int64_t>(model.bytes.size()),
                  "the length is the size of what was written");
          }
          break;
        }
        case 7:
          runs(model.open ? 0 : kBadFileNameOrNumber, [&] { file.sync(); });
          break;
        case 8:
          file.close();
          model.open = false;
          break;
        default:
          openFile(in, file, model);
          break;
      }
    }
    file.close();
  }
  check(allClosed(), "every descriptor is closed");
  check(memoryDisk().files[kPath] == model.bytes,
        "the closed file holds exactly the bytes written, field by field");
  return 0;
}
