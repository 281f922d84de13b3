// What Amend, Arrange and Delete share: the edit screen header and the range
// selection, and the asking of a pair of list positions, which Insert's copy
// mode uses too.
//
// Positions are asked as numbers but used as whole numbers: a pair is taken
// only when both entries are whole and lie in 1 <= first <= second <= bound,
// so a chosen range always indexes inside the list's slots.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "workspace/workspace.h"

namespace tallimor {

// The result of selectRange: the whole list, a stretch chosen by the user,
// or nothing (the operation returns at once).
struct RangeChoice {
  enum class Kind { All, Chosen, Leave };
  Kind kind = Kind::Leave;
  int from = 0;
  int to = 0;
};

// Clears the screen and prints the title between empty lines, the file name
// and the count of values.
void editScreenHeader(Console& console, const Workspace& ws, std::string_view title);

// The first screen of Amend, Arrange and Delete: the header and an empty
// line. With an empty list it shows the operation's empty-list line, waits
// for a key and answers false: the operation returns at once.
bool openEditScreen(Console& console, const Workspace& ws, std::string_view title,
                    std::string_view emptyListLine);

// Asks the two prompts, both again, until both entries are whole numbers with
// 1 <= first <= second <= upperBound; returns them.
std::pair<int, int> askPositions(Console& console, std::string_view firstPrompt,
                                 std::string_view secondPrompt, int upperBound);

// Asks the choice prompt: "a" takes the whole list, "c" asks " From :" and
// " To :" up to the bound, anything else leaves. beforeRange runs after an
// "a" or "c", before the stretch is asked (Amend draws its second screen
// there).
RangeChoice selectRange(Console& console, const Workspace& ws, std::string_view choicePrompt,
                        int upperBound, const std::function<void()>& beforeRange = {});

}  // namespace tallimor
