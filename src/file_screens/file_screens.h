// The Open and Save screens of the File menu. Both arm the FileTrap on entry
// and leave every failure to it: it reports the failure and the program goes
// on at the head of the main loop.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Asks whether to save first (and goes no further when the save asked for
// wrote nothing), then replaces the list with a data file chosen
// by path and name, or starts an empty list under a new name.
void openFile(Console& console, Workspace& ws);

// Stores the list and its result in a data file chosen by path and name,
// asking before an existing file is replaced. True when the file was
// written; false when the screen returned without writing it (an empty or
// too long name, a refused overwrite).
bool saveFile(Console& console, Workspace& ws);

}  // namespace tallimor
