// Delete: the list or a stretch of it removed after the user confirms.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the Delete screen.
void deleteData(Console& console, Workspace& ws);

// Removes positions from to to (1 <= from <= to <= dataCount) of the list
// whose values are list[1] to list[dataCount] and returns the new count.
// The removed positions are set to 0 first; when values behind the stretch
// move forward, the slots after the new end keep their old values.
// wholeList empties the list whatever the stretch.
std::int16_t removeValues(float* list, std::int16_t dataCount, int from, int to, bool wholeList);

}  // namespace tallimor
