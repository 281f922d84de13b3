// The Printing Setting screen: the five printing options, asked in turn.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Asks the five options, each until it gets one of its answers, and stores
// them in the settings; there is no way to leave before the last one.
void printingSettings(Console& console, PrintSettings& settings);

}  // namespace tallimor
