// The pages of the general help, started from the start menu ("2") and the
// File menu ("5"): every screen of the program, its keys and its files.
#pragma once

#include <vector>

#include "help/help_pager.h"

namespace tallimor {

inline constexpr const char* kProgramHelpTitle = "Tallimor 1.5 Help";

// The general help, its contents page first.
std::vector<HelpPage> programHelpPages();

}  // namespace tallimor
