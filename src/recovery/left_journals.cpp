// The journals of programs that are gone, turned into emergency files at
// the next start.
#include "recovery/left_journals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/diagnostic_log.h"
#include "console/dos_path.h"
#include "console/failure.h"
#include "files/data_file.h"
#include "journal/journal_files.h"
#include "journal/journal_slots.h"
#include "journal/list_journal.h"
#include "recovery/crash_files.h"
#include "recovery/crash_handling.h"
#include "recovery/headless_device.h"
#include "system/directory_names.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

// The numbers of the journals in the directory, in order.
std::vector<int> journalNumbers(const std::string& directory) {
  std::vector<std::string> names;
  // A listing cut short still gives the journals it found.
  namesInDirectory(directory, names);
  std::vector<int> numbers;
  for (const std::string& name : names) {
    if (const int k = journalNumber(name); k > 0) numbers.push_back(k);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Saves a journal's list as the crash handling saves one, without a
// terminal, logged at the time of the journal's last commit; the emergency
// file's name once the next start's offer will find it (the file, its log
// entry and the crash flag written). A failed save is told in the
// diagnostic log.
std::optional<std::string> saveAsEmergencyFile(const JournalEntry& entry, const ShellSetup& setup) {
  static Workspace ws;
  initialiseWorkspace(ws);
  ws.listRecord() = entry.list;
  HeadlessDevice device(entry.time);
  Console console(device, setup);
  Failure failure{kDeviceIoError};
  try {
    const CrashState state = saveAfterCrash(console, ws, 0, {}, EmptyList::Skip);
    if (state.emergencySaved && state.emergencyLogged && !state.crashFlagMissing) {
      return state.emergencyName;
    }
    if (state.saveFailure) failure = *state.saveFailure;
  } catch (const Failure& thrown) {
    failure = thrown;
  } catch (...) {
    // Nothing more is known of it than that the save did not happen.
  }
  logDiagnostic("emergency save of a left journal, which is kept", failure);
  return std::nullopt;
}

// Whether the data file the journal names holds exactly the bytes a save of
// its list would write: then the list is on the disk already.
bool savedAlready(const JournalEntry& entry, const std::string& startDirectory) {
  if (entry.fileName.empty()) return false;
  try {
    return fileHoldsExactly(hostPath(entry.filePath + entry.fileName, startDirectory),
                            dataFileBytes(entry.list));
  } catch (...) {
    return false;
  }
}

// Gives an unreadable journal a name of its own beside it, one no journal
// and no earlier kept file has, so no start removes or reads it again.
// Returns the new name, or nothing when it keeps its own.
std::optional<std::string> keepAside(const std::string& path) {
  for (int k = 1; k <= 99; ++k) {
    const std::string kept = path + ".unreadable" + (k > 1 ? "-" + std::to_string(k) : "");
    if (osCalls().linkat(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), 0) == 0) {
      osCalls().unlink(path.c_str());
      syncDirectoryOf(path);
      return kept;
    }
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

// Removes a journal nothing of which is needed any more.
void removeJournal(const std::string& path) {
  osCalls().unlink(path.c_str());
  syncDirectoryOf(path);
}

// What became of one journal: the line for the user when it is kept, the
// emergency file its list was saved to when it was.
struct Converted {
  std::optional<std::string> notice;
  std::optional<std::string> savedAs;
};

// One journal: left alone while its program runs (it holds the lock), else
// saved when it holds a list and removed once nothing of it is needed.
Converted convertJournal(const std::string& path, const ShellSetup& setup) {
  const int fd = openJournalFile(path, 0);
  if (fd < 0) return {};
  struct stat info {};
  if (lockJournal(fd, path, info) != JournalLock::Held) {
    osCalls().close(fd);
    return {};
  }
  static JournalReading reading;
  const std::vector<unsigned char> bytes = readUpTo(fd, kJournalBytes);
  // A journal that could not be read to its end stays as it is for the next
  // start: what could not be read now may well be read then.
  if (bytes.size() < std::min<std::size_t>(kJournalBytes, static_cast<std::size_t>(info.st_size))) {
    osCalls().close(fd);
    return {};
  }
  reading = readJournal(bytes);
  Converted converted;
  if (reading.content == JournalContent::Unreadable) {
    const std::optional<std::string> kept = keepAside(path);
    converted.notice =
        kept ? "Tallimor could not read the list journal \"" + path + "\"; it is kept as \"" +
                   *kept + "\"."
             : "Tallimor could not read the list journal \"" + path + "\"; it is left as it is.";
    logDiagnostic(kept ? "list journal left behind, kept as \"" + *kept + "\""
                       : std::string("list journal left behind, left as it is"),
                  Failure::found(0, path,
                                 "it holds no whole commit this program can read (damaged, or "
                                 "written by a later version)"));
  } else if (reading.content == JournalContent::Nothing || reading.entry.list.dataCount == 0 ||
             savedAlready(reading.entry, setup.driveDirectory) ||
             (converted.savedAs = saveAsEmergencyFile(reading.entry, setup))) {
    removeJournal(path);
  } else {
    converted.notice =
        "Tallimor could not save the list left in \"" + path +
        "\" as an emergency file; it is kept, and a later start offers it once it can save it.";
  }
  osCalls().close(fd);
  return converted;
}

// The host path of the emergency file the reload offer would show now, when
// an earlier crash left one to offer that is still there; nothing else. No
// file is made on the way: a missing crash flag offers nothing.
std::optional<std::string> offeredNow(const std::string& startDirectory) {
  try {
    struct stat info {};
    const std::string flag = crashFlagPath(startDirectory);
    if (osCalls().stat(flag.c_str(), &info) != 0) return std::nullopt;
    if (readCrashFlag(flag) != 1.0F) return std::nullopt;
    const LogEntry entry = readLastLogEntry(emergencyLogPath(startDirectory));
    const std::string file = hostPathOnDrive(entry.logFilePath + entry.logFileName, startDirectory);
    if (osCalls().stat(file.c_str(), &info) != 0) return std::nullopt;
    return file;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> convertLeftJournals(const ShellSetup& setup) {
  std::vector<std::string> notices;
  const std::vector<int> journals = journalNumbers(setup.driveDirectory);
  // The file an earlier crash left to offer loses the offer to the first
  // journal saved.
  const std::optional<std::string> offeredBefore =
      journals.empty() ? std::nullopt : offeredNow(setup.driveDirectory);
  // The journals saved, and the emergency file each went to: the offer shows
  // the last log entry only, so every one before the last is named here.
  std::vector<std::pair<std::string, std::string>> saved;
  for (int k : journals) {
    const std::string path = journalPath(setup.driveDirectory, k);
    Converted converted = convertJournal(path, setup);
    if (converted.notice) notices.push_back(std::move(*converted.notice));
    if (converted.savedAs) saved.emplace_back(path, std::move(*converted.savedAs));
  }
  for (std::size_t i = 0; i + 1 < saved.size(); ++i) {
    const auto& [journal, name] = saved[i];
    const std::string file = hostPath(name, setup.driveDirectory);
    std::string notice = "Tallimor saved the list left in \"" + journal;
    notice += "\" as \"" + file + "\"; the next start offers a later one, so open it yourself.";
    notices.push_back(std::move(notice));
    logDiagnostic(
        "list journal left behind, saved as \"" + file + "\"",
        Failure::found(0, journal, "the reload offer shows a later emergency file, not this one"));
  }
  if (offeredBefore && !saved.empty()) {
    std::string notice = "Tallimor no longer offers the emergency file \"" + *offeredBefore;
    notice += "\" of an earlier crash: a list left behind takes its place, so open it yourself.";
    notices.push_back(std::move(notice));
    logDiagnostic("emergency file of an earlier crash",
                  Failure::found(0, *offeredBefore,
                                 "the reload offer shows a list left behind in its place"));
  }
  return notices;
}

}  // namespace tallimor
