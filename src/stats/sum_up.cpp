// The sum-up in both modes: at once, or through its menu and results screen.
#include "stats/sum_up.h"

#include "console/ascii.h"
#include "stats/results_screen.h"
#include "stats/sum_up_menu.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// Asks whether a held result is to be replaced until the answer is Y or N;
// true for Y.
bool makeNewStatistics(Console& console) {
  for (;;) {
    console.printText(" There is an result already, make new statistics ? Y/N");
    const std::string answer = upperCase(console.inputLine("", true));
    if (answer == "Y") return true;
    if (answer == "N") return false;
  }
}

}  // namespace

void sumUp(Console& console, Workspace& ws, float mode) {
  if (mode == kSumUpAutomatic) {
    computeSumUp(ws, 0, ws.divideThresholds);
    ws.result.resultValid = 1;
    return;
  }

  int divideCount = 0;
  if (sumUpMenu(console, ws, divideCount) == SumUpChoice::Exit) return;
  console.printText("");
  if (ws.result.resultValid != 1 || makeNewStatistics(console)) {
    computeSumUp(ws, divideCount, ws.divideThresholds);
  }
  showResults(console, ws, divideCount);
}

}  // namespace tallimor
