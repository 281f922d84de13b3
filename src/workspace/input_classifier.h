// The input classifier: decides whether a typed line is nothing, a command
// word, a number or neither, and proves a number fits in a single before any
// caller stores it.
#pragma once

#include <string>
#include <string_view>

#include "workspace/workspace.h"

namespace tallimor {

enum class InputKind { Empty = 1, CommandWord = 2, Number = 3, Bad = 4 };

// The verdict on a text without side effects; Number only when the value
// fits. overflow is set when the text passed the number test but its value
// does not fit a single.
struct InputJudgement {
  InputKind kind;
  bool overflow = false;
};
InputJudgement judgeInput(std::string_view text);

// Arms the InputTrap and judges the text; a number too large for a single
// does not return but fails with the overflow code.
InputKind classifyInput(Workspace& ws, std::string_view text);

// The value a caller stores for a text classified as a number.
float inputValue(std::string_view text);

}  // namespace tallimor
