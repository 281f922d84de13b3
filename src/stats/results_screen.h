// The results screen: the held result, and its band lines when divides are
// on.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Shows the held result with the list's current count. With a divideCount
// other than 0 it waits for a key, then pairs the Workspace's thresholds 1 to
// divideCount with the held band counts. Marks the result as held and waits
// for a key before returning.
void showResults(Console& console, Workspace& ws, int divideCount);

}  // namespace tallimor
