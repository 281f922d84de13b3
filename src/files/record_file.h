// The record file behind every file of the program: fixed-length records
// numbered from 1, one little-endian field stored from the first byte of a
// record.
//
// Invariants: only a field's own bytes are ever written; a write beyond the
// end leaves zero bytes in the gap (the file system's holes); bytes beyond
// the end read as zero; opening creates a missing file empty, whatever the
// access, and never shortens an existing one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tallimor {

enum class RecordAccess { Read, Write, ReadWrite };

class RandomAccessFile {
 public:
  RandomAccessFile() = default;
  // Opens at once; see open.
  RandomAccessFile(const std::string& hostPath, int recordLength, RecordAccess access);
  ~RandomAccessFile();
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;
  RandomAccessFile(RandomAccessFile&& other) noexcept;
  RandomAccessFile& operator=(RandomAccessFile&& other) noexcept;

  // Opens the file with records of recordLength bytes (1 to 32767), creating
  // it empty when it is missing.
  void open(const std::string& hostPath, int recordLength, RecordAccess access);
  // Creates a file that must not exist yet (a temporary file) for writing,
  // with the given permission bits where the file system keeps them.
  void createNew(const std::string& hostPath, int recordLength, mode_t permissions);
  bool isOpen() const { return fd_ >= 0; }

  // Fields of record r; beyond the end of the file they read as zero.
  std::int16_t readInteger(std::int64_t record);
  float readSingle(std::int64_t record);
  std::string readText(std::int64_t record);

  // Writes exactly the field's bytes at the start of record r.
  void writeInteger(std::int64_t record, std::int16_t value);
  void writeSingle(std::int64_t record, float value);
  void writeText(std::int64_t record, std::string_view text);

  // The file's size in bytes.
  std::int64_t length();
  // Flushes the written bytes to the disk.
  void sync();
  // Closes the file; closing a closed file does nothing.
  void close();

 private:
  // The byte offset of a record, checking the number and the field's size.
  std::int64_t fieldOffset(std::int64_t record, std::size_t fieldSize) const;
  // Reads a field's bytes, zero beyond the end of the file.
  void readField(std::int64_t record, unsigned char* bytes, std::size_t size);
  // Writes a field's bytes.
  void writeField(std::int64_t record, const unsigned char* bytes, std::size_t size);

  int fd_ = -1;
  int recordLength_ = 0;
  RecordAccess access_ = RecordAccess::Read;
};

}  // namespace tallimor
