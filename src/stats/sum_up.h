// The sum-up: the sum, the average, the counts at or above and below it, and
// the values per divide band, kept in the Workspace as the held result.
#pragma once

#include "console/console.h"
#include "figures/sum_up_computation.h"
#include "workspace/workspace.h"

namespace tallimor {

// The mode value that runs the sum-up without any screen or question.
inline constexpr float kSumUpAutomatic = 1.0F;

// Sums up the list. A mode of exactly 1 computes at once with divides off and
// reads nothing; any other mode runs the Sum Up menu and the results screen.
void sumUp(Console& console, Workspace& ws, float mode);

}  // namespace tallimor
