// Insert: new values, typed, drawn at random or copied from the list, put in
// behind a chosen position.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the Insert screen until Esc or "4", or until a refused count leaves
// it. A typed number too large for a single fails out of it with the
// overflow code; the values gathered so far are dropped.
void insertData(Console& console, Workspace& ws);

// Puts the insertedCount values of gathered in behind position insertAfter of
// the list list[1] to list[dataCount] (1 <= insertAfter <= dataCount): the
// tail moves back by insertedCount, from its last value down. Returns the new
// count. The caller keeps the count within the list's capacity.
std::int16_t insertValues(float* list, int dataCount, int insertAfter, const float* gathered,
                          int insertedCount);

}  // namespace tallimor
