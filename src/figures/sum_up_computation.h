// The sum-up's result computed from a list: the sum, the average, the counts
// at or above and below it, and the values per divide band.
#pragma once

#include <cstdint>

#include "files/settings_file.h"
#include "records/list_record.h"

namespace tallimor {

// The figures of a result that the preview and the printout show.
struct ResultFigures {
  float sum = 0;
  float average = 0;
  std::int16_t aboveCount = 0;
  std::int16_t belowCount = 0;
};

// The sum, the average and the counts at or above and below it of values 1
// to dataCount, as every sum-up computes them; the held result is not read.
// A sum beyond the single range fails with the overflow code.
ResultFigures sumUpFigures(const ListRecord& list);

// Computes the result of values 1 to dataCount into the list record, with
// divideCount bands below thresholds 1 to divideCount (0: no bands). Leaves
// resultValid alone; the callers set it. A sum beyond the single range fails
// with the overflow code and changes nothing.
void computeSumUp(ListRecord& list, int divideCount, const DivideThresholds& thresholds);

}  // namespace tallimor
