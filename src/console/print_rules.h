// The printing rules a user can see, the same on the screen and on the
// printer: the fit rule, 14-column print zones and tabs, on a line of 80
// columns. They are written once, for any print position that offers
//   int column() const         the print position, 1 to 80
//   int columnsLeft() const    columns left on the line (0 after column 80)
//   void putChar(unsigned char) writes a character and advances
//   void lineEnd()             ends the line
// (the screen model, TextScreen, and the printer's line, PrinterLine).
#pragma once

#include <algorithm>
#include <string_view>

#include "console/text_screen.h"

namespace tallimor {

inline constexpr int kLineColumns = 80;
static_assert(kLineColumns == kScreenColumns, "the screen's rows are print lines too");
inline constexpr int kZoneWidth = 14;
// From this column on, the next zone is on the next line.
inline constexpr int kLastZoneStart = 57;

// Moves to the start of the next print zone, or ends the line from the last
// zone on.
template <typename Line>
void moveToNextZone(Line& line) {
  if (line.columnsLeft() == 0 || line.column() >= kLastZoneStart) {
    line.lineEnd();
    return;
  }
  const int target = ((line.column() - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  while (line.column() < target) line.putChar(' ');
}

// Prints text by the fit rule (a text longer than what is left of the line
// starts a new line unless the position is in column 1), then the ending.
template <typename Line>
void printByFitRule(Line& line, std::string_view text, Ending ending) {
  if (static_cast<int>(text.size()) > line.columnsLeft() && line.column() != 1) line.lineEnd();
  for (char c : text) line.putChar(static_cast<unsigned char>(c));
  if (ending == Ending::LineEnd) {
    line.lineEnd();
  } else if (ending == Ending::NextZone) {
    moveToNextZone(line);
  }
}

// Moves to the column (clamped to 1 to 80) by printing spaces; a line end
// first when the position is past it.
template <typename Line>
void tabOnLine(Line& line, int column) {
  column = std::clamp(column, 1, kLineColumns);
  if (line.column() > column || line.columnsLeft() == 0) line.lineEnd();
  while (line.column() < column) line.putChar(' ');
}

}  // namespace tallimor
