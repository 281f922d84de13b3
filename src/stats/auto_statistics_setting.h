// The Setting screen: switches the automatic sum-up before every save on or
// off.
#pragma once

#include "console/console.h"

namespace tallimor {

// Runs the Setting screen and writes the switch into the settings file.
void setAutoStatistics(Console& console);

}  // namespace tallimor
