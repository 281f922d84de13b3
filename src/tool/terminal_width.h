// How wide the command's output may be: what COLUMNS says, else the width
// of the terminal on standard output, else 80.
#pragma once

namespace tallimor {

inline constexpr int kDefaultWidth = 80;
inline constexpr int kWidestOutput = 1000;

// The width in columns, from 1 to kWidestOutput.
int terminalWidth();

}  // namespace tallimor
