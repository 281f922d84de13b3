// The side-by-side line of divide thresholds.
#include "stats/divide_entries.h"

#include <cstddef>

namespace tallimor {

// Prints thresholds from slot 1 and leaves slot 0 unread; a count of 0 prints nothing, and count
// must be a valid index into the thresholds.
void printDivideEntries(Console& console, int count, const DivideThresholds& thresholds) {
  for (int i = 1; i <= count; ++i) {
    console.printText("   ", Ending::None);
    console.printNumber(static_cast<float>(i));
    console.printText(":", Ending::None);
    console.printNumber(thresholds[static_cast<std::size_t>(i)], Ending::NextZone);
  }
}

}  // namespace tallimor
