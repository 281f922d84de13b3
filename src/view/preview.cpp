// The preview. A page ends whenever a value leaves the cursor on row 22;
// the result section after the list is not paged and may scroll.
#include "view/preview.h"

#include <string>

#include "stats/sum_up.h"
#include "view/list_layouts.h"

namespace tallimor {
namespace {

// 81 characters: the banner runs over into the next row.
constexpr std::string_view kPreviewBanner =
    " ---------------------------------- Preview -------------------------------------";
constexpr std::string_view kContinuationHeadline =
    "         ------------------------- Tallimor 1.0 -------------------------";
constexpr int kLastListRow = 22;

// Waits for a key at the foot of a full page and starts the next one.
void nextPage(Console& console, const PrintSettings& settings) {
  console.printText(
      " -------------------------- Press any key to continue -------------------------");
  console.readKey();
  console.clearScreen();
  console.printText(kPreviewBanner);
  if (settings.headlinePrinting == "y") console.printText(kContinuationHeadline);
}

// The result section, summing the list up first when no result is held.
// A held result made before the list last changed is not shown: the
// figures are always computed from the list as shown, which gives a held
// result's own figures whenever it describes the list.
void showResult(Console& console, Workspace& ws, ListingTarget& screen) {
  if (ws.result.resultValid == 0) sumUp(console, ws, kSumUpAutomatic);
  const ResultFigures figures = sumUpFigures(ws);
  console.printText(" Press any key to see the result .");
  console.readKey();
  console.printText(std::string(81, '-'));
  writeResultCounts(screen, ws.dataCount, figures);
  console.printText("");
  console.printText(" Sum up finished. The data above had already been saved.");
}

}  // namespace

bool preview(Console& console, Workspace& ws) {
  if (ws.printing.headlinePrinting.empty()) {
    console.printText(" No setting. Please set first !!!");
    console.readKey();
    return false;
  }

  console.clearScreen();
  console.printText(kPreviewBanner);
  ScreenListing screen(console);
  writeListHead(screen, ws);
  for (int i = 1; i <= ws.dataCount; ++i) {
    writeListValue(screen, ws, i);
    if (console.cursorRow() == kLastListRow) nextPage(console, ws.printing);
  }
  // Closes a partly filled line of the three-a-line and compact layouts.
  console.printText("");

  if (ws.printing.resultPrinting == "y") showResult(console, ws, screen);
  console.locate(23);
  console.printText(" ------------------------------ Preview End -----------------------------");
  console.pause(4);
  return true;
}

}  // namespace tallimor
