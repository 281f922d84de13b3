// The printing menu, File menu "4": scanning, the printing options, the
// preview and the print job, all under the PrintTrap.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the menu until "e", an empty list or a print failure ends it.
void printingMenu(Console& console, Workspace& ws);

}  // namespace tallimor
