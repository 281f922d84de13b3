// The Sum Up menu: the current divide settings, the way into the statistics
// settings, and the choice to start or leave.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

enum class SumUpChoice { Ready, Exit };

// Runs the menu until "ready" or "exit". divideCount receives the divide
// count read when the menu was last drawn; the thresholds read with it are
// in the Workspace's divideThresholds.
SumUpChoice sumUpMenu(Console& console, Workspace& ws, int& divideCount);

}  // namespace tallimor
