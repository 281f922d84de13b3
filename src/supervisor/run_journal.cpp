// Claiming the run's journal at its first list with a value, handing it to
// the supervisor, committing it, and telling a run that goes without it.
#include "supervisor/run_journal.h"

#include <cstring>

#include "console/diagnostic_log.h"
#include "console/failure.h"
#include "console/run_notices.h"
#include "journal/journal_handover.h"
#include "system/file_replacement.h"

namespace tallimor {
namespace {

// Tells the diagnostic log and, as the run ends, the user that the run goes
// on without its journal: the screens show nothing of it, and a power loss
// would cost the list. error 0: every journal name was taken.
void tellUnprotected(const std::string& directory, int error) noexcept {
  try {
    const std::string reason =
        error != 0 ? std::string(std::strerror(error)) : "every journal name there is taken";
    Failure failure(0, error, directory);
    if (error == 0) failure.finding = reason;
    logDiagnostic("list journal: this run goes on without power-loss protection", failure);
    noteForEndOfRun("Tallimor could not keep its list journal in \"" + directory + "\" (" + reason +
                    "): this run's list had no protection against a power loss.");
  } catch (...) {
    // Out of memory for the lines: the run goes on all the same.
  }
}

}  // namespace

void RunJournal::commit(const Workspace& ws) {
  if (!journal_.active()) {
    // Until the list first holds a value the journal could give nothing
    // back, so the start menu and an empty main screen touch no file. A
    // journal is claimed once: after a clean end or a failed claim none
    // comes back.
    if (plannedDirectory_.empty() || ws.dataCount <= 0) return;
    int failure = 0;
    journal_ = ListJournal::claim(plannedDirectory_, &failure);
    const std::string directory = std::exchange(plannedDirectory_, {});
    if (!journal_.active()) {
      tellUnprotected(directory, failure);
      return;
    }
    handJournalToSupervisor(journal_.descriptor(), journal_.path());
  }
  journal_.commit(ws.listRecord(), ws.fileName, ws.filePath);
  // A journal that could not get its blocks is tried again at the next
  // commit; the user hears of it once.
  if (journal_.preparationError() != 0 && !toldUnprotected_) {
    toldUnprotected_ = true;
    tellUnprotected(directoryOf(journal_.path()), journal_.preparationError());
  }
}

}  // namespace tallimor
