// The list as the preview shows it and the print job prints it: the lines
// above the values, the three layouts of the values and the counts of the
// result, written to either of the two places a listing goes, the screen or
// the printer.
#pragma once

#include <string_view>

#include "console/console.h"
#include "figures/sum_up_computation.h"
#include "workspace/workspace.h"

namespace tallimor {

// The screen or the printer, with the few operations a listing needs.
class ListingTarget {
 public:
  virtual ~ListingTarget() = default;
  virtual void text(std::string_view text, Ending ending) = 0;
  // The number form and its trailing blank.
  virtual void number(float value, Ending ending) = 0;
  virtual void tab(int column) = 0;
  // The 1-based print position on the current line.
  virtual int column() const = 0;
};

// The listing on the screen, at the cursor.
class ScreenListing : public ListingTarget {
 public:
  explicit ScreenListing(Console& console) : console_(console) {}
  void text(std::string_view text, Ending ending) override { console_.printText(text, ending); }
  void number(float value, Ending ending) override { console_.printNumber(value, ending); }
  void tab(int column) override { console_.printTab(column); }
  int column() const override { return console_.cursorColumn(); }

 private:
  Console& console_;
};

// The listing on the printer.
class PrinterListing : public ListingTarget {
 public:
  explicit PrinterListing(Console& console) : console_(console) {}
  void text(std::string_view text, Ending ending) override { console_.printerText(text, ending); }
  void number(float value, Ending ending) override { console_.printerNumber(value, ending); }
  void tab(int column) override { console_.printerTab(column); }
  int column() const override { return console_.printerColumn(); }

 private:
  Console& console_;
};

// Writes the lines above the values: the headline when headlinePrinting is
// "y", a blank line, the file name line when fileNamePrinting is "y", the
// Data List line and a blank line.
void writeListHead(ListingTarget& out, const Workspace& ws);

// Writes value i of the list in the layout of printMode ("1", "3" or "c"),
// with its position in front when numberPrinting is "y".
void writeListValue(ListingTarget& out, const Workspace& ws, int i);

// Writes the number of values, the sum, the average and the counts at or
// above and below it, each line followed by a blank line.
void writeResultCounts(ListingTarget& out, int dataCount, const ResultFigures& figures);

}  // namespace tallimor
