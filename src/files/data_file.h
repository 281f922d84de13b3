// The data file: the list and its last sum-up in 128-byte records.
//
//   record 1          text     the header text
//   record 2          integer  n, the number of values (0 to 10000)
//   records 3..n+2    single   the values in list order
//   record n+3        integer  resultValid
//   and only when resultValid is 1:
//   n+4, n+5          single   resultSum, resultAverage
//   n+6, n+7          integer  resultAboveCount, resultBelowCount
//   n+8               integer  b, the number of band counts (0 to 21)
//   n+9..n+8+b        integer  bandCounts 1 to b
#pragma once

#include <string>

#include "console/failure.h"
#include "files/record_file.h"
#include "records/list_record.h"
#include "system/file_replacement.h"

namespace tallimor {

inline constexpr int kDataRecordLength = 128;

// What a reader throws for a file whose value count or band count lies
// outside what the list can hold: such a file is as unreadable as a bad disk.
inline constexpr int kUnusableDataFile = kDeviceIoError;

// Writes the list into an open, new or empty record file from record 1 on,
// field by field. A list whose counts lie outside its capacities throws
// Failure{5}.
void writeDataFile(RandomAccessFile& file, const ListRecord& list);

// Reads the list from record 2 on (record 1, the header, is not read), from
// all of the records a data file can have, read at once. The counts are
// checked before anything is stored: a value count outside 0 to 10000 or a
// band count outside 0 to 21 throws Failure{kUnusableDataFile} and leaves
// the list as it was. Without a result only dataCount, the values and
// resultValid change.
void readDataFile(RandomAccessFile& file, ListRecord& list);

// The bytes of a fresh data file of the list, as writeDataFile leaves them
// in a new file, encoded in memory.
std::string dataFileBytes(const ListRecord& list);

// Replaces the file at hostPath by a fresh data file of the list without
// ever leaving the user with neither: the new file is written beside it,
// flushed and renamed over the old one (system/file_replacement.h). A
// missing file is created; a file that cannot be written (read-only, a
// directory) fails as opening it for writing would, anything but a regular
// file (a link that leads nowhere too) is refused
// (Failure{kPathFileAccessError}), and a failure at any step leaves the old
// file whole. A link to a file replaces the file and stays a link. Where the
// directory takes no new file the file is written in place, but only once
// the disk has room for all of it. Either way the file's bytes are encoded
// in memory first and go to the disk in one write. Temporary files left by saves that were
// cut off are removed on the way.
void replaceDataFile(const std::string& hostPath, const ListRecord& list);

// Writes the bytes over the target where no new file can be made beside it.
// The target is touched only once the new contents are ready in memory and
// the disk has set aside room for all of them, so a full disk leaves the old
// file whole; the contents then go in one write.
void writeInPlace(const std::string& target, std::string_view bytes);

// Replaces the record file at hostPath by the image whole, as a Save
// replaces a data file: a write cut short by a power loss or a kill leaves
// the old file whole, where fields written one by one in place could leave
// some new and some old. Where no new file can be made beside it (a full
// disk, a directory that takes no new file) the image is written over the
// file itself (writeInPlace), as these files always were.
void replaceRecordFile(const std::string& hostPath, const RecordImage& image);

// Every record of the record file at hostPath, in memory (a missing file is
// created empty, as opening it does), for a change to be made there and the
// file then replaced whole.
RecordImage recordFileImage(const std::string& hostPath, int recordLength);

// The same replacement in two steps, for a caller that must know the file
// can be made before its list is final: the constructor makes the new file
// (throwing what replaceDataFile would throw for a file that cannot be
// made), write puts the list in place. Given up unless written. writeImage
// puts any record file's image in place the same way, for the small files
// beside the data files that must never be seen half-written either.
class DataFileReplacement {
 public:
  explicit DataFileReplacement(const std::string& hostPath);
  void write(const ListRecord& list);
  void writeImage(const RecordImage& image);

 private:
  FileReplacement replacement_;
  bool inPlace_ = false;
};

}  // namespace tallimor
