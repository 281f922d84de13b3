// Arrange: the list or a stretch of it sorted in place, either way round.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the Arrange screen.
void arrangeData(Console& console, Workspace& ws);

// The exchange sort of list[from] to list[to]: each position in turn is
// compared with every later one and the two are exchanged when out of order
// (strictly: two values that compare equal, +0 and -0 among them, are never
// exchanged with each other, though a later exchange may still reorder them).
void arrangeValues(float* list, int from, int to, bool descending);

}  // namespace tallimor
