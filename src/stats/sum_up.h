// The sum-up: the sum, the average, the counts at or above and below it, and
// the values per divide band, kept in the Workspace as the held result.
#pragma once

#include "console/console.h"
#include "files/settings_file.h"
#include "workspace/workspace.h"

namespace tallimor {

// The mode value that runs the sum-up without any screen or question.
inline constexpr float kSumUpAutomatic = 1.0F;

// Sums up the list. A mode of exactly 1 computes at once with divides off and
// reads nothing; any other mode runs the Sum Up menu and the results screen.
void sumUp(Console& console, Workspace& ws, float mode);

// Computes the result of values 1 to dataCount into the list record, with
// divideCount bands below thresholds 1 to divideCount (0: no bands). Leaves
// resultValid alone; the callers set it. A sum beyond the single range fails
// with the overflow code and changes nothing.
void computeSumUp(ListRecord& list, int divideCount, const DivideThresholds& thresholds);

}  // namespace tallimor
