// Amend: a new value typed for every position of the list or of a stretch.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the Amend screens; a number too large for a single fails out of it
// with the overflow code, the values stored before it staying.
void amendData(Console& console, Workspace& ws);

}  // namespace tallimor
