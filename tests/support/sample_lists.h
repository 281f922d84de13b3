// A small list with a full result, the one the file tests write and read.
#pragma once

#include <cstddef>

#include "workspace/workspace.h"

namespace tallimor::testing {

// Makes the list 12.5, -1, 2 with the result of a sum-up over four bands.
inline void makeThreeValuesWithBands(ListRecord& list) {
  list.dataCount = 3;
  list.DataList[1] = 12.5F;
  list.DataList[2] = -1.0F;
  list.DataList[3] = 2.0F;
  list.result.resultValid = 1;
  list.result.resultSum = 13.5F;
  list.result.resultAverage = 4.5F;
  list.result.resultAboveCount = 1;
  list.result.resultBelowCount = 2;
  list.result.resultDivideCount = 4;
  list.result.bandCounts = {0, 1, 0, 1, 1};
}

// Makes the list 10, 20, 30, 40, 50 with the result of its sum-up, and then
// 1000 after it, as typed after the sum-up: the held result is older than
// the list.
inline void makeResultOlderThanTheList(ListRecord& list) {
  list.dataCount = 6;
  for (int i = 1; i <= 5; ++i) list.DataList[static_cast<std::size_t>(i)] = 10.0F * i;
  list.DataList[6] = 1000.0F;
  list.result.resultValid = 1;
  list.result.resultSum = 150.0F;
  list.result.resultAverage = 30.0F;
  list.result.resultAboveCount = 3;
  list.result.resultBelowCount = 2;
  list.result.resultDivideCount = 0;
  list.result.bandCounts = {};
}

}  // namespace tallimor::testing
