// The preview: page by page on the screen, what the print job puts on paper.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Shows the headline, the file name line, the list in the chosen layout and,
// when asked for, the result (summing the list up first when none is held).
// Returns false when it refused because the options were never set, so the
// printing menu redraws itself at once.
bool preview(Console& console, Workspace& ws);

}  // namespace tallimor
