// Whether the sum-up result stored in a data file describes the values
// stored with it, and what those values give when it does not: a file whose
// list was changed after its sum-up still holds the older result.
#pragma once

#include <optional>

#include "records/list_record.h"

namespace tallimor {

// The stored result against the values' own sum-up.
struct StoredResultCheck {
  // Sum, average and the counts at or above and below it are those the
  // program's sum-up gives for the values, and the band counts, if any,
  // hold every value once.
  bool describesValues = true;
  // The values' own figures, by the program's sum-up without divides; none
  // when their sum leaves the single range.
  bool sumOverflows = false;
  float sum = 0;
  float average = 0;
  int aboveCount = 0;
  int belowCount = 0;
  // How many values the stored band counts hold together (0 without bands).
  int bandTotal = 0;
};

// The check of the list's stored result; none when the list holds no result.
std::optional<StoredResultCheck> checkStoredResult(const ListRecord& list);

}  // namespace tallimor
