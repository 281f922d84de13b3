// The record file behind every file of the program, over a descriptor: each
// field is read and written where it lies in the file (record_fields.h).
//
// Invariants: only a field's own bytes are ever written; a write beyond the
// end leaves zero bytes in the gap (the file system's holes); bytes beyond
// the end read as zero; opening creates a missing file empty, whatever the
// access, and never shortens an existing one. A file read or written whole
// (a data file) goes through a RecordImage instead, in one read or write.
//
// Fields that continue a regular file past its end on the disk are
// gathered in memory, gaps as zero bytes, and handed to the system in one
// write before any read, length, flush or close, and whenever the gathered
// run grows large: a new log entry and its count reach the disk together.
// A field inside the part already on the disk is written at once. The
// bytes on the disk come out exactly as with one write per field; a failure
// of a gathered write (a full disk) is reported by the operation that hands
// it over, with the same failure code.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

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
  // Creates a file that must not exist yet (a temporary file) for writing,
  // with the given permission bits where the file system keeps them.
  void createNew(const std::string& hostPath, int recordLength, mode_t permissions);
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
  // Writes size bytes at offset, gathered where they continue the file.
  void writeBytes(std::int64_t offset, const unsigned char* bytes, std::size_t size);
  // Adds bytes at offset to the gathered run when they continue the file
  // past its end on the disk; false when they must be written at once.
  bool gather(std::int64_t offset, const unsigned char* bytes, std::size_t size);
  // Hands the gathered run to the system.
  void writeGathered();
  // Forgets what is known of the file's contents (a new file is opened).
  void resetBuffers();
  // Takes over a descriptor just opened, after the checks every open makes.
  void adopt(int fd, int recordLength, RecordAccess access);

  int fd_ = -1;
  // The file's end on the disk and whether it is a regular file, learnt at
  // the first write; only regular files gather writes.
  bool diskKnown_ = false;
  bool gathers_ = false;
  std::int64_t diskEnd_ = 0;
  // The bytes from diskEnd_ on that are written but not yet handed over.
  std::vector<unsigned char> gathered_;
};

}  // namespace tallimor
