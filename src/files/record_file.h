// The record file behind every file of the program, over a descriptor: each
// field is read and written where it lies in the file (record_fields.h).
//
// Invariants: only a field's own bytes are ever written; a write beyond the
// end leaves zero bytes in the gap (the file system's holes); bytes beyond
// the end read as zero; opening creates a missing file empty, whatever the
// access, and never shortens an existing one. Each field is one read or
// write of the system; fields read or written together (a data file, a log
// entry) are put together in a RecordImage and go in one.
#pragma once

#include <cstdint>
#include <string>

#include "files/record_fields.h"
#include "files/record_image.h"

namespace tallimor {

class RandomAccessFile final : public RecordFields<RandomAccessFile> {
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
  bool isOpen() const { return fd_ >= 0; }

  // The first `records` records of the file (fewer where it ends sooner),
  // read at once, as an image with the file's record length.
  RecordImage firstRecords(std::int64_t records);

  // The file's size in bytes.
  std::int64_t length();
  // Flushes the written bytes to the disk.
  void sync();
  // Closes the file; closing a closed file does nothing.
  void close();

 private:
  friend class RecordFields<RandomAccessFile>;

  // Reads size bytes at offset, zero beyond the end of the file.
  void readBytes(std::int64_t offset, unsigned char* bytes, std::size_t size);
  // Writes size bytes at offset.
  void writeBytes(std::int64_t offset, const unsigned char* bytes, std::size_t size);
  // Takes over a descriptor just opened, after the checks every open makes.
  void adopt(int fd, int recordLength, RecordAccess access);

  int fd_ = -1;
};

}  // namespace tallimor
