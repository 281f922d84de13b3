// The record length every record file checks.
#include "files/record_fields.h"

namespace tallimor {

void checkRecordLength(int recordLength) {
  constexpr int kLongestRecord = 32767;
  if (recordLength < 1 || recordLength > kLongestRecord) throw Failure{kBadRecordLength};
}

}  // namespace tallimor
