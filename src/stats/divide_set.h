// The Set screen: switches the data divides on or off and takes the
// thresholds from high to low.
#pragma once

#include "console/console.h"

namespace tallimor {

// Runs the Set screen and writes the settings file. Returns false, having
// written nothing, when a threshold was greater than the one before it.
bool setDivides(Console& console);

}  // namespace tallimor
