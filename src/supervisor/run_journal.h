// The journal of this run of the program (list_journal.h), between the
// program and its supervisor.
#pragma once

#include <string>
#include <utility>

#include "journal/list_journal.h"
#include "workspace/workspace.h"

namespace tallimor {

// The journal of this run of the program: named with its directory at the
// start, claimed (and handed to the supervisor) at the first commit of a
// list that holds a value, committed before each frame, and ended by
// whoever ends the run (a clean end removes it, the crash handling removes
// or leaves it). A journal that cannot be claimed, or cannot get its blocks
// on a full disk, is told once in the diagnostic log and as the run ends:
// the screens stay as they are, and nothing else would say that the list
// has no protection against a power loss.
class RunJournal {
 public:
  RunJournal() = default;
  explicit RunJournal(std::string directory) : plannedDirectory_(std::move(directory)) {}

  // The commit before each frame: the list and the name of its data file.
  void commit(const Workspace& ws);
  ListJournal& journal() { return journal_; }

 private:
  // Where the journal is to be claimed; empty once it has been tried.
  std::string plannedDirectory_;
  ListJournal journal_;
  // Whether the user was told that the journal could not get its blocks.
  bool toldUnprotected_ = false;
};

}  // namespace tallimor
