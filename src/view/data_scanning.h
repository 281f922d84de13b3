// The scanning screen: pages through the whole list or a range of
// positions, twenty value lines to a page. It only reads the Workspace.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the screen until the user has seen its end line.
void dataScanning(Console& console, const Workspace& ws);

}  // namespace tallimor
