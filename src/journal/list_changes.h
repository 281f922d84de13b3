// Finding what changed between two lists, so that keeping a copy of the
// list up to date costs one comparison and a copy of the change, never a
// copy of the whole list.
#pragma once

#include <utility>

#include "records/list_record.h"

namespace tallimor {

// The first and the last of values 1 to count whose bytes differ between
// the two lists; first > last when none do. Bytes, not numbers, are
// compared: -0 and 0, or two NaNs, are told apart as a data file tells them.
std::pair<int, int> changedValues(const ListRecord& now, const ListRecord& before, int count);

// The value count of a list brought into 0 to kListCapacity: a count out
// of range holds no values.
inline int keptCount(const ListRecord& list) {
  return list.dataCount < 0 || list.dataCount > kListCapacity ? 0 : list.dataCount;
}

}  // namespace tallimor
