// Records in a run of bytes that grows as fields are written past its end.
#include "files/record_image.h"

namespace tallimor {

RecordImage::RecordImage(int recordLength, std::size_t room) {
  checkRecordLength(recordLength);
  recordLength_ = recordLength;
  access_ = RecordAccess::ReadWrite;
  bytes_.reserve(room);
}

}  // namespace tallimor
