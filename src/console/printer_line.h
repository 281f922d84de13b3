// The printer's line as data: its print position on a line of 80 columns
// and the bytes the printing rules send for an item. The rules are the
// screen's (console/print_rules.h: fit rule, wrap after column 80, zones,
// tabs); a line ends in carriage return and line feed. It sends nothing
// itself.
//
// Invariants: 1 <= column <= 80; a character printed into column 80 leaves
// the position "pending" there, so a line end right after a full line ends
// it once, not twice.
#pragma once

#include <string>
#include <string_view>

#include "console/print_rules.h"
#include "console/text_screen.h"

namespace tallimor {

inline constexpr int kPrinterColumns = kLineColumns;
inline constexpr std::string_view kPrinterLineEnd = "\r\n";

class PrinterLine {
 public:
  // The bytes of the text by the fit rule, then the ending; moves the
  // position past them.
  std::string print(std::string_view text, Ending ending);
  // The bytes that move the position to the column (1 to 80) with spaces,
  // after a line end when the position is past it.
  std::string tab(int column);

  // The print position, 1 to 80 (1 after a line end).
  int column() const { return pending_ ? kPrinterColumns : column_; }
  // Columns left on the line from the position on.
  int columnsLeft() const { return pending_ ? 0 : kPrinterColumns - column_ + 1; }

  // The steps the printing rules are made of; their bytes are gathered for
  // the item being printed.
  void putChar(unsigned char c);
  void lineEnd();

 private:
  // Hands over the bytes gathered for the item.
  std::string takeBytes();

  int column_ = 1;
  bool pending_ = false;
  std::string bytes_;
};

}  // namespace tallimor
