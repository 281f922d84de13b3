// The pages of the data-entry help, started by the command word "help" at
// the main prompt: typing values, the number syntax, the command words, the
// status messages, the list window and the files.
#pragma once

#include <vector>

#include "help/help_pager.h"

namespace tallimor {

inline constexpr const char* kEntryHelpTitle = "Tallimor 1.5 Data Entry Help";

// The data-entry help, its contents page first.
std::vector<HelpPage> entryHelpPages();

}  // namespace tallimor
