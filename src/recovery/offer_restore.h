// The offer at start-up to reload the list that the crash handling of an
// earlier run saved to an emergency file.
#pragma once

#include <string>

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Reads the crash flag; when it is 1, shows the last entry of the emergency
// log and, unless the user answers n, loads its file and clears the flag.
// A log that cannot be read ends the offer with a message (LogMissingTrap);
// a file that cannot be loaded, or a flag that cannot be cleared, ends the
// program (RestoreTrap).
void offerRestore(Console& console, Workspace& ws);

// Loads the named emergency file into the Workspace as a data file; a
// missing file, or one with an empty record 1, is reported as not found.
void loadEmergencyFile(Console& console, Workspace& ws, const std::string& name,
                       const std::string& prefix);

}  // namespace tallimor
