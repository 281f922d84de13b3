// The record file behind every file of the program: fixed-length records
// numbered from 1, one little-endian field stored from the first byte of a
// record (a text may also start further in, behind another field).
//
// Invariants: only a field's own bytes are ever written; a write beyond the
// end leaves zero bytes in the gap (the file system's holes); bytes beyond
// the end read as zero; opening creates a missing file empty, whatever the
// access, and never shortens an existing one.
//
// A data file is ten thousand small fields, so a regular file is not
// written field by field: fields that continue the file past its end on
// the disk are gathered in memory, gaps as zero bytes, and handed to the
// system in large writes before any read, length, flush or close, and
// whenever the gathered run grows large. A field inside the part already on
// the disk is written at once. Reads go through a window of the file that
// any write throws away. The bytes on the disk come out exactly as with one
// write per field; a failure of a gathered write (a full disk) is reported
// by the operation that hands it over, with the same failure code.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // Works on a descriptor open for reading and writing that someone else
  // owns (the new file of a replacement): close() hands over what is
  // gathered and leaves the descriptor open.
  void useDescriptor(int fd, int recordLength);
  // Creates an empty file that lives in memory only, for writing and reading.
  void createInMemory(int recordLength);
  // Every byte of the file, in order.
  std::string contents();
  bool isOpen() const { return fd_ >= 0; }

  // Fields of record r; beyond the end of the file they read as zero.
  std::int16_t readInteger(std::int64_t record);
  float readSingle(std::int64_t record);
  // A text may start at byte `at` of its record, behind another field.
  std::string readText(std::int64_t record, std::size_t at = 0);

  // Writes exactly the field's bytes at the start of record r.
  void writeInteger(std::int64_t record, std::int16_t value);
  void writeSingle(std::int64_t record, float value);
  void writeText(std::int64_t record, std::string_view text, std::size_t at = 0);

  // The file's size in bytes.
  std::int64_t length();
  // Flushes the written bytes to the disk.
  void sync();
  // Closes the file; closing a closed file does nothing.
  void close();

 private:
  // The byte offset of a record, checking the number and the field's size.
  std::int64_t fieldOffset(std::int64_t record, std::size_t fieldSize, std::size_t at = 0) const;
  // Reads a field's bytes, zero beyond the end of the file.
  void readField(std::int64_t record, unsigned char* bytes, std::size_t size, std::size_t at = 0);
  // Writes a field's bytes.
  void writeField(std::int64_t record, const unsigned char* bytes, std::size_t size,
                  std::size_t at = 0);
  // Adds bytes at offset to the gathered run when they continue the file
  // past its end on the disk; false when they must be written at once.
  bool gather(std::int64_t offset, const unsigned char* bytes, std::size_t size);
  // Hands the gathered run to the system.
  void writeGathered();
  // Reads size bytes at offset through the window, zero beyond the end.
  void readBytes(std::int64_t offset, unsigned char* bytes, std::size_t size);
  // Forgets what is known of the file's contents (a new file is opened).
  void resetBuffers();
  // Takes over a descriptor just opened, after the checks every open makes.
  void adopt(int fd, int recordLength, RecordAccess access);
  // Closes the descriptor when it is the file's own, and forgets it.
  void releaseDescriptor();

  int fd_ = -1;
  bool ownsDescriptor_ = true;
  int recordLength_ = 0;
  RecordAccess access_ = RecordAccess::Read;

  // The file's end on the disk and whether it is a regular file, learnt at
  // the first write; only regular files gather writes.
  bool diskKnown_ = false;
  bool gathers_ = false;
  std::int64_t diskEnd_ = 0;
  // The bytes from diskEnd_ on that are written but not yet handed over.
  std::vector<unsigned char> gathered_;
  // The first windowHeld_ bytes of window_ are a copy of the file's bytes
  // from windowStart_; windowReachesEnd_ when the file ended inside the
  // window, so everything after them reads as zero.
  std::vector<unsigned char> window_;
  std::int64_t windowStart_ = 0;
  std::size_t windowHeld_ = 0;
  bool windowReachesEnd_ = false;
};

}  // namespace tallimor
