// The figures of one list of any length, as the program's sum-up counts
// them: for a table of several files, for the values of all of them
// together, and for the drawn report.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/list_record.h"
#include "tool/divide_option.h"
#include "tool/list_figures.h"
#include "tool/tool_error.h"

namespace tallimor {

struct ListSummary {
  int count = 0;
  float sum = 0;  // in single precision, added in list order
  float average = 0;
  int aboveCount = 0;  // at or above the average
  int belowCount = 0;
  std::optional<ListFigures> figures;  // none for an empty list
  std::vector<int> bandCounts;         // divides + 1 bands, high to low; none without divides
};

// The failure of a file whose values sum beyond the single range, which has
// no number form to show.
ToolError sumOverflowError(const std::string& file);

// Values 1 to dataCount of the list.
std::vector<float> valuesOf(const ListRecord& list);

// The summary of the values under the divides, by the program's rules: the
// average is the single sum divided by the count, and 0 when the sum is 0;
// a value on a threshold counts in the band that starts at it.
ListSummary summariseValues(std::span<const float> values, const Divides& divides);

// The summary of the values of several files together (the row "(all)"):
// unlike a file's own, whose figures are the program's, the sum is added in
// compensated double precision and the average is the double sum divided
// by the count, each then made the single that shows its first seven digits
// (shownSingle), so both are right to their last digit however many values
// there are. The counts at or above and below are against the double
// average; a sum beyond the single range is infinite while the average
// still has its value.
ListSummary summariseTogether(std::span<const float> values, const Divides& divides);

}  // namespace tallimor
