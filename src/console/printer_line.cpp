// The printing rules on the printer's line.
#include "console/printer_line.h"

#include <algorithm>

namespace tallimor {

void PrinterLine::lineEnd(std::string& bytes) {
  bytes += kPrinterLineEnd;
  column_ = 1;
  pending_ = false;
}

void PrinterLine::put(std::string& bytes, char c) {
  if (pending_) lineEnd(bytes);
  bytes += c;
  if (column_ == kPrinterColumns) {
    pending_ = true;
  } else {
    ++column_;
  }
}

std::string PrinterLine::print(std::string_view text, Ending ending) {
  std::string bytes;
  if (static_cast<int>(text.size()) > columnsLeft() && column() != 1) lineEnd(bytes);
  for (char c : text) put(bytes, c);
  if (ending == Ending::LineEnd) {
    lineEnd(bytes);
  } else if (ending == Ending::NextZone) {
    if (pending_ || column_ >= 57) {
      lineEnd(bytes);
    } else {
      const int target = ((column_ - 1) / 14 + 1) * 14 + 1;
      while (column_ < target) put(bytes, ' ');
    }
  }
  return bytes;
}

std::string PrinterLine::tab(int column) {
  column = std::clamp(column, 1, kPrinterColumns);
  std::string bytes;
  if (this->column() > column || pending_) lineEnd(bytes);
  while (column_ < column) put(bytes, ' ');
  return bytes;
}

}  // namespace tallimor
