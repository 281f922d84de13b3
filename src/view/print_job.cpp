// The print job's screens and its printout. Every printout line ends with
// the printer's line end; a line built of several pieces is printed piece by
// piece and only the last piece ends it.
#include "view/print_job.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "stats/sum_up.h"
#include "view/list_layouts.h"

namespace tallimor {
namespace {

void showSettings(Console& console, const Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(" -------------------------- Get ready for printing -------------------------");
  console.printText(" File: " + ws.fileName);
  console.printText(" Data: ", Ending::None);
  console.printNumber(ws.dataCount, Ending::LineEnd);
  console.printText(" Printing port: LPT 1");
  console.printText("");
  console.printText(" Present setting :");
  // Each option: its lines, then its value on a line of its own.
  struct Shown {
    std::vector<std::string_view> lines;
    const std::string& value;
  };
  const Shown options[] = {
      {{" Headline printing :(y/n)"}, ws.printing.headlinePrinting},
      {{" File name printing :(y/n)"}, ws.printing.fileNamePrinting},
      {{" the number of the data printing :(y/n)"}, ws.printing.numberPrinting},
      {{" Printing mode :", " <1> 1 data/line ", " <3> 3 data/line", " <c> Compact printing"},
       ws.printing.printMode},
      {{" Result printing :(y/n)"}, ws.printing.resultPrinting},
  };
  for (const Shown& option : options) {
    for (std::string_view line : option.lines) console.printText(line);
    console.printText(option.value);
  }
  console.printText("");
}

// Everything above the result: the head lines, the values and the line end
// that closes a partly filled last line.
void printList(Console& console, const Workspace& ws) {
  console.printerText("");
  PrinterListing printer(console);
  writeListHead(printer, ws);
  for (int i = 1; i <= ws.dataCount; ++i) writeListValue(printer, ws, i);
  console.printerText("");
}

// The result section, after asking to sum the list up when no result is
// held; nothing when the user declines. As in the preview, the figures
// printed are those of the printed list, never those of a held result made
// before the list last changed.
void printResult(Console& console, Workspace& ws) {
  if (ws.result.resultValid == 0) {
    const std::string answer =
        console.inputLine(" There is no result about the statistics. Do it now? Y/N ", false);
    if (answer == "n" || answer == "N") return;
    sumUp(console, ws, kSumUpAutomatic);
  }
  const ResultFigures figures = sumUpFigures(ws);
  console.printerText("");
  console.printerText(" " + std::string(71, '-'));
  PrinterListing printer(console);
  writeResultCounts(printer, ws.dataCount, figures);
}

// Ends a job that a failure gave up, so that what was printed gets printed;
// the failure that gave it up is the one to report.
void endGivenUpJob(Console& console) {
  try {
    console.printerEndJob();
  } catch (const Failure&) {
  }
}

}  // namespace

bool printJob(Console& console, Workspace& ws) {
  if (ws.printing.headlinePrinting.empty()) {
    console.printText(" No setting. Please set first");
    console.readKey();
    return false;
  }
  showSettings(console, ws);
  const std::string start = console.inputLine(" Start to print? Y/N ", false);
  if (start == "n" || start == "N") return false;

  console.printText(" Loading data and put on LPT 1 ");
  console.printText(" Pleas wait.....");
  console.pause(1);
  console.printText(" Please give the enough papers and then press any keys to continue .");
  console.readKey();

  try {
    printList(console, ws);
    if (ws.printing.resultPrinting == "y") printResult(console, ws);
  } catch (...) {
    endGivenUpJob(console);
    throw;
  }
  console.printerEndJob();

  console.printText("");
  console.printText(" If your printer have ready worked , press any key to continue ...");
  console.readKey();
  console.printText(" Printing is ready . ");
  console.printText(" Please cheak the printing work , and press any key to return.");
  console.readKey();
  return true;
}

}  // namespace tallimor
