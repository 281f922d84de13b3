// Arrange: the list or a stretch of it sorted in place, either way round.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the Arrange screen.
void arrangeData(Console& console, Workspace& ws);

// The exchange sort of list[from] to list[to]: each position in turn is
// compared with every later one and the two are exchanged when out of order
// (strictly, so equal values never move past each other).
void arrangeValues(float* list, int from, int to, bool descending);

}  // namespace tallimor
