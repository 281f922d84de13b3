// The printing menu. Each answer's screen is followed by a pause of 1
// second before the menu is drawn again, except where the preview or the
// print job refused or was declined.
#include "view/printing_menu.h"

#include <string>

#include "console/ascii.h"
#include "view/data_scanning.h"
#include "view/preview.h"
#include "view/print_job.h"
#include "view/print_trap.h"
#include "view/printing_settings.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// Draws the head lines; false when the list is empty and there is nothing
// to print.
bool drawMenu(Console& console, const Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(" ----------------------------- File Printing -----------------------------");
  console.printText("");
  console.printText(" File name : " + ws.fileName);
  console.printText(" Data : ", Ending::None);
  console.printNumber(ws.dataCount, Ending::LineEnd);
  if (ws.dataCount == 0) {
    console.printText(" No data to print .");
    console.readKey();
    return false;
  }
  console.printText("");
  console.printText(" <sc> = scan <se> = setting <p> = preview <sp> = start printing <e> = exit");
  return true;
}

void menuLoop(Console& console, Workspace& ws) {
  for (;;) {
    if (!drawMenu(console, ws)) return;
    const std::string answer = lowerCase(console.inputLine("", true));
    console.printText("");
    bool pauseAfter = true;
    if (answer == "sc") {
      dataScanning(console, ws);
    } else if (answer == "se") {
      printingSettings(console, ws.printing);
    } else if (answer == "p") {
      pauseAfter = preview(console, ws);
    } else if (answer == "sp") {
      pauseAfter = printJob(console, ws);
    } else if (answer == "e") {
      return;
    }
    if (pauseAfter) console.pause(1);
  }
}

}  // namespace

void printingMenu(Console& console, Workspace& ws) {
  runUnderPrintTrap(console, ws, [&] { menuLoop(console, ws); });
}

}  // namespace tallimor
