// The Edit menu, the entry to the operations that change the list in place.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Shows the Edit menu and runs the chosen operations until Esc or "6".
void editMenu(Console& console, Workspace& ws);

}  // namespace tallimor
