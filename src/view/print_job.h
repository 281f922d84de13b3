// The print job: shows the printing options, asks whether to start, and
// prints the list (and on request the sum-up result) on the printer.
#pragma once

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// Runs the print job as one job of the printer. Returns false when it
// refused because the options were never set or the user declined to start,
// so the printing menu redraws itself at once. A printer failure leaves it
// after ending the job with what was printed.
bool printJob(Console& console, Workspace& ws);

}  // namespace tallimor
