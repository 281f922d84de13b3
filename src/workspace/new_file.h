// New file and the question about unsaved work.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

enum class SaveAnswer { No = 0, Yes = 1, Cancel = 2 };

// Empties the Workspace for a new, unnamed list; draws nothing.
void newFile(Workspace& ws);

// Asks whether to save first, at the cursor; one key, no echo.
SaveAnswer askToSave(Console& console);

}  // namespace tallimor
