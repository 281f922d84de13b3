// The line of divide thresholds that the Sum Up menu and the statistics
// settings screen show side by side, one per print zone.
#pragma once

#include "console/console.h"
#include "files/settings_file.h"

namespace tallimor {

// Prints "   i: threshold" for i = 1 to count, each entry followed by a move
// to the next print zone.
void printDivideEntries(Console& console, int count, const DivideThresholds& thresholds);

}  // namespace tallimor
