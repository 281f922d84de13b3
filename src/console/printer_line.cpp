// The printer's line: the printing rules, sending bytes.
#include "console/printer_line.h"

#include <utility>

namespace tallimor {

void PrinterLine::lineEnd() {
  bytes_ += kPrinterLineEnd;
  column_ = 1;
  pending_ = false;
}

void PrinterLine::putChar(unsigned char c) {
  // The wrap waits for the next character: the 81st first sends the line end, then lands in column
  // 1 and leaves the position at 2.
  if (pending_) lineEnd();
  bytes_ += static_cast<char>(c);
  if (column_ == kPrinterColumns) {
    pending_ = true;
  } else {
    ++column_;
  }
}

// Empties the buffer so the next item does not send these bytes again; the print position carries
// over.
std::string PrinterLine::takeBytes() { return std::exchange(bytes_, std::string()); }

std::string PrinterLine::print(std::string_view text, Ending ending) {
  printByFitRule(*this, text, ending);
  return takeBytes();
}

std::string PrinterLine::tab(int column) {
  tabOnLine(*this, column);
  return takeBytes();
}

}  // namespace tallimor
