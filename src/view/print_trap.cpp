// The PrintTrap's handling. Out of paper is decided where the output failed,
// so a retry sends exactly the failed output again and nothing is lost or
// printed twice; every other failure ends the work.
#include "view/print_trap.h"

#include "console/ascii.h"
#include "console/diagnostic_log.h"
#include "console/failure.h"
#include "workspace/input_classifier.h"
#include "workspace/main_loop.h"

namespace tallimor {
namespace {

// Thrown when the user stops the print work at the out-of-paper question.
struct PrintWorkStopped {};

void printErrorHead(Console& console) {
  console.printText("");
  console.printText("");
  console.printText(" Print Error .");
}

// The retry decision for a failed printer output: only out of paper offers
// it; true sends the output again, "s" stops the print work.
bool retryOutOfPaper(Console& console, int code) {
  if (code != kOutOfPaper) return false;
  printErrorHead(console);
  console.printText(" Out of papers .");
  console.printText(" Please get full papers and press any key to try it again.");
  console.printText(" If you want to stop the print work, press 's'");
  if (lowerCase(console.readKey()) == "s") throw PrintWorkStopped{};
  return true;
}

void showPrintError(Console& console, int code) {
  printErrorHead(console);
  console.printText(" Error number :", Ending::None);
  console.printNumber(static_cast<float>(code), Ending::LineEnd);
  console.printText(" You couldn't continue your print work.");
  console.printText(" Press any key to return.");
  console.readKey();
}

// Offers the retry while the work runs, and takes it away on every way out.
class RetryOffered {
 public:
  explicit RetryOffered(Console& console) : console_(console) {
    console_.setPrinterRetry([&console](int code) { return retryOutOfPaper(console, code); });
  }
  ~RetryOffered() { console_.setPrinterRetry({}); }
  RetryOffered(const RetryOffered&) = delete;
  RetryOffered& operator=(const RetryOffered&) = delete;

 private:
  Console& console_;
};

}  // namespace

void runUnderPrintTrap(Console& console, Workspace& ws, const std::function<void()>& work) {
  armTrap(ws, Trap::PrintTrap);
  RetryOffered retry(console);
  try {
    work();
  } catch (const PrintWorkStopped&) {
  } catch (const PrinterFailure& failure) {
    showPrintError(console, failure.code);
  } catch (const std::exception&) {
    // Every error of the printing work is the PrintTrap's, also one that is
    // not a printer's (a sum beyond the single range, out of memory); the
    // screen shows its code, the diagnostic log its cause.
    const Failure failure = currentFailure();
    logDiagnostic("printing", failure);
    showPrintError(console, failure.code);
  }
}

}  // namespace tallimor
