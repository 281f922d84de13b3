// The values are summed up afresh by the program's own computation, so a
// result it stored for exactly these values matches bit for bit.
#include "tool/stored_result.h"

#include <memory>

#include "console/failure.h"
#include "figures/sum_up_computation.h"

namespace tallimor {

std::optional<StoredResultCheck> checkStoredResult(const ListRecord& list) {
  if (list.result.resultValid != 1) return std::nullopt;
  StoredResultCheck check;
  // A copy: the fresh result goes into it, and the list is 40 kB, not for the stack.
  const auto fresh = std::make_unique<ListRecord>(list);
  try {
    computeSumUp(*fresh, 0, DivideThresholds{});
    check.sum = fresh->result.resultSum;
    check.average = fresh->result.resultAverage;
    check.aboveCount = fresh->result.resultAboveCount;
    check.belowCount = fresh->result.resultBelowCount;
  } catch (const Failure& failure) {
    if (failure.code != kOverflow) throw;
    check.sumOverflows = true;
  }
  // Without divides the record holds 0 bands; with n divides, n + 1 bands
  // that together count every value once.
  const int bands = list.result.resultDivideCount;
  const bool bandsFit = bands == 0 || (bands >= 2 && bands <= kMaxBands);
  if (bandsFit) {
    for (int k = 1; k <= bands; ++k)
      check.bandTotal += list.result.bandCounts[static_cast<std::size_t>(k)];
  }
  check.describesValues =
      !check.sumOverflows && bandsFit && (bands == 0 || check.bandTotal == list.dataCount) &&
      check.sum == list.result.resultSum && check.average == list.result.resultAverage &&
      check.aboveCount == list.result.resultAboveCount &&
      check.belowCount == list.result.resultBelowCount;
  return check;
}

}  // namespace tallimor
