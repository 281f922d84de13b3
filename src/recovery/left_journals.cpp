// The journals of programs that are gone, turned into emergency files at
// the next start.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "console/console.h"
#include "recovery/crash_handling.h"
#include "recovery/headless_device.h"
#include "recovery/journal_files.h"
#include "recovery/journal_slots.h"
#include "recovery/list_journal.h"
#include "system/directory_stream.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

// The numbers of the journals in the directory, in order.
std::vector<int> journalNumbers(const std::string& directory) {
  std::vector<int> numbers;
  const DirectoryStream listing(osCalls().opendir(directory.c_str()));
  if (!listing) return numbers;
  while (const dirent* entry = osCalls().readdir(listing.get())) {
    if (const int k = journalNumber(entry->d_name); k > 0) numbers.push_back(k);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Saves a journal's list as the crash handling saves one, without a
// terminal; true once the emergency file is written.
bool saveAsEmergencyFile(const ListRecord& list, const ShellSetup& setup) {
  static Workspace ws;
  initialiseWorkspace(ws);
  ws.listRecord() = list;
  HeadlessDevice device;
  Console console(device, setup);
  try {
    return saveAfterCrash(console, ws, 0, {}, EmptyList::Skip).emergencySaved;
  } catch (...) {
    return false;
  }
}

// One journal: left alone while its program runs (it holds the lock), else
// saved when it holds a list and removed once nothing of it is needed.
void convertJournal(const std::string& path, const ShellSetup& setup) {
  const int fd = openJournalFile(path, 0);
  if (fd < 0) return;
  struct stat info {};
  if (lockJournal(fd, path, info) != JournalLock::Held) {
    osCalls().close(fd);
    return;
  }
  const std::optional<ListRecord> list = latestJournalList(readUpTo(fd, kJournalBytes));
  const bool nothingToKeep = !list || list->dataCount == 0;
  if (nothingToKeep || saveAsEmergencyFile(*list, setup)) {
    osCalls().unlink(path.c_str());
    syncDirectoryOf(path);
  }
  osCalls().close(fd);
}

}  // namespace

void convertLeftJournals(const ShellSetup& setup) {
  // The crash handling ends this run's own journal once it has saved a list;
  // a journal it converts is never this run's.
  ListJournal own = std::move(runJournal());
  for (int k : journalNumbers(setup.driveDirectory)) {
    convertJournal(journalPath(setup.driveDirectory, k), setup);
  }
  runJournal() = std::move(own);
}

}  // namespace tallimor
