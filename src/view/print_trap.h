// The PrintTrap: the failure handling of everything the printing menu runs.
#pragma once

#include <functional>

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Arms the PrintTrap and runs the work under it. A printer output that runs
// out of paper asks the user, inside the output, whether to send it again
// or to stop; any other failure shows its code and waits for a key. Returns
// when the work is done or given up: the program goes on at MainLoopTop.
void runUnderPrintTrap(Console& console, Workspace& ws, const std::function<void()>& work);

}  // namespace tallimor
