// New file and the question about unsaved work.
#pragma once

#include <functional>

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

enum class SaveAnswer { No = 0, Yes = 1, Cancel = 2 };

// Empties the Workspace for a new, unnamed list; draws nothing.
void newFile(Workspace& ws);

// Asks whether to save first, at the cursor; one key, no echo.
SaveAnswer askToSave(Console& console);

// The question before the list is replaced or the program is left, with
// the save it asks for: true when the caller is to go on with its own
// action, after "no" or after "yes" and a save that wrote the list. Cancel,
// and a save that wrote nothing (none given, or its screen refused), keep
// the caller from going on, so the list the user wanted kept stays.
bool askAndSaveFirst(Console& console, Workspace& ws,
                     const std::function<bool(Console&, Workspace&)>& save);

}  // namespace tallimor
