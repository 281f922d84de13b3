// The lines for the user that wait for the end of the run: what the screens
// cannot say (a journal kept aside, a printer that cannot be, a run without
// its journal) is said on standard error once the terminal is given back.
// Each process keeps its own; the one that ends the run says them.
#pragma once

#include <string>
#include <vector>

namespace tallimor {

// Adds a line to be said at the end of the run; a line noted already is not
// noted again, so a failure met at every try is said once.
void noteForEndOfRun(const std::string& line);

// The lines noted so far, in the order they were noted; none are left.
std::vector<std::string> takeEndOfRunNotices();

}  // namespace tallimor
