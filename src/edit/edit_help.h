// The Edit help: a menu of four fixed help pages, one per edit operation.
#pragma once

#include "console/console.h"

namespace tallimor {

// Shows the help menu and its pages until Esc at the menu.
void editHelp(Console& console);

}  // namespace tallimor
