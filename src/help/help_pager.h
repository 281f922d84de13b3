// The pager both help programs use: pages of text drawn in the program's
// own look, turned with the keys shown on the last row or reached by typing
// a page's number, left with Esc or q.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace tallimor {

struct HelpPage {
  std::string title;
  std::vector<std::string> lines;  // at most 17 lines of at most 78 characters
  bool listsPages = false;         // a contents page: its key line shows how to go to a page
};

// Shows the pages through the console until the user leaves with Esc or q.
void showHelpPages(Console& console, const std::string& programTitle,
                   const std::vector<HelpPage>& pages);

// Shows the pages on the terminal until the user leaves; returns the exit
// status of the help program.
int runHelpPager(const std::string& programTitle, const std::vector<HelpPage>& pages);

}  // namespace tallimor
