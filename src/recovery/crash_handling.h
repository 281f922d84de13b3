// The CrashTrap's handling: every failure no other trap catches ends here.
// It marks the run as crashed, saves the list to the next free emergency
// file, logs that file and starts a fresh instance of the program, which
// offers to reload it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/failure.h"
#include "journal/list_journal.h"
#include "workspace/workspace.h"

namespace tallimor {

// What the crash handling learnt on its way: the emergency file chosen (its
// directory prefix is always empty) and whether the save completed.
struct CrashState {
  std::string emergencyName;
  std::string emergencyPath;
  bool emergencySaved = false;
  // Set when the crash flag could not be written; the user is then told the
  // file's name, since the next start will not offer it by itself.
  bool crashFlagMissing = false;
  // Set when the terminal went away during the handling: the save and the
  // log are done all the same, the restart is not.
  bool terminalGone = false;
  // Set once the log entry is written.
  bool emergencyLogged = false;
  // Set when an empty list was not saved (EmptyList::Skip).
  bool nothingToSave = false;
  // Why the emergency save failed, when it did.
  std::optional<Failure> saveFailure;
};

// Step 5: saves the list into the first emergency file that is missing or
// has an empty record 1 (findFreeEmergencyFileName), under the SaveFailureTrap.
void emergencySave(Console& console, Workspace& ws, CrashState& state);

// Step 6: adds the emergency file to the log, under the LogFailureTrap.
void appendEmergencyLog(Console& console, Workspace& ws, CrashState& state);

// Whether an empty list is saved too. The CrashTrap saves it; the endings
// the supervisor handles do not, so that a restarted program that dies or
// loses its terminal before it holds a value leaves the earlier emergency
// file offered, its log entry last and the crash flag as it was.
enum class EmptyList { Save, Skip };

// Steps 1 to 6 without the restart: the crash flag, the red crash screen,
// the emergency save and its log entry. onSaved runs once the list is safe
// in its file and logged. The run's journal, when there is one to end, goes
// once the list is safe in its emergency file (or was empty), and is left
// for the next start while it is the list's last copy; a list that is no
// run's (a journal left behind) has none.
CrashState saveAfterCrash(Console& console, Workspace& ws, int code,
                          const std::function<void()>& onSaved = {},
                          EmptyList empty = EmptyList::Save, ListJournal* journal = nullptr);

// Step 7: a key, then the program ends (ProgramEnd) naming the executable
// of the fresh instance that is to take its place; the caller starts it
// once the terminal is given back.
[[noreturn]] void restartProgram(Console& console);

// The whole crash handling, as the CrashTrap runs it. When the terminal
// goes away on the way, it ends with InputExhausted once the list is saved
// and logged.
[[noreturn]] void handleCrash(Console& console, Workspace& ws, int code,
                              const std::function<void()>& onSaved = {},
                              EmptyList empty = EmptyList::Save, ListJournal* journal = nullptr);

}  // namespace tallimor
