// A small list with a full result, the one the file tests write and read.
#pragma once

#include "workspace/workspace.h"

namespace tallimor::testing {

// Makes the list 12.5, -1, 2 with the result of a sum-up over four bands.
inline void makeThreeValuesWithBands(ListRecord& list) {
  list.dataCount = 3;
  list.DataList[1] = 12.5F;
  list.DataList[2] = -1.0F;
  list.DataList[3] = 2.0F;
  list.resultValid = 1;
  list.resultSum = 13.5F;
  list.resultAverage = 4.5F;
  list.resultAboveCount = 1;
  list.resultBelowCount = 2;
  list.resultDivideCount = 4;
  list.bandCounts = {0, 1, 0, 1, 1};
}

}  // namespace tallimor::testing
