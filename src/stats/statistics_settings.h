// The statistics settings screen: shows the data divides and the
// auto-statistics switch from the settings file and lets the user change
// them through the Set and Setting screens.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the settings screen until the user answers "e". Refreshes the
// Workspace's divideThresholds from the file each time it is drawn.
void statisticsSettings(Console& console, Workspace& ws);

}  // namespace tallimor
