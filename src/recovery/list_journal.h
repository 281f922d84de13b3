// The list journal: the list kept on the disk, in a hidden file in the start
// directory, for as long as the program runs, so that not even a power loss
// or the kill of every process of the program costs what the screen showed.
//
// The program commits the list before each frame is shown; a commit that
// changes anything is written and flushed to the disk before the frame goes
// out. A clean end (the exit screen, a finished emergency save) removes the
// file. A journal left behind by a program that is gone is turned into an
// emergency file at the next start, so the reload offer brings it back like
// the list of any crash; the journal itself is never loaded.
//
// Each running program holds its journal under an exclusive lock, shared
// with its supervisor; a second program in the same directory takes the next
// free name (".tallimor-journal-1", "-2", ...). Nothing about the journal
// may stop the program: a journal that cannot be made, written or read only
// leaves the list as safe as it was without one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/command_interpreter.h"
#include "workspace/workspace.h"

namespace tallimor {

inline constexpr const char* kJournalNamePrefix = ".tallimor-journal-";

class ListJournal {
 public:
  ListJournal() = default;
  ~ListJournal();
  ListJournal(ListJournal&& other) noexcept;
  ListJournal& operator=(ListJournal&& other) noexcept;
  ListJournal(const ListJournal&) = delete;
  ListJournal& operator=(const ListJournal&) = delete;

  // Takes the first journal name in the directory that no running program
  // holds and that no journal left behind still uses. Inactive when none
  // can be made (a read-only directory, or a file system without locks).
  static ListJournal claim(const std::string& directory);

  bool active() const { return fd_ >= 0; }
  // Whether a commit has reached the disk yet.
  bool written() const { return writtenOnce_; }
  const std::string& path() const { return path_; }

  // Writes the list and flushes it to the disk, unless it is the list last
  // written. A failed write is tried again at the next commit.
  void commit(const ListRecord& list);

  // The clean end: the file goes, and later commits go nowhere.
  void remove();

  // The list could not be saved elsewhere: the file stays as it is for the
  // next start to convert, and this run neither writes nor removes it again.
  void leave();

 private:
  ListJournal(int fd, std::string path, dev_t device, ino_t inode);

  int fd_ = -1;
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // The number of the next commit; its parity is its slot.
  std::uint64_t nextCommit_ = 1;
  std::vector<unsigned char> written_;
  bool writtenOnce_ = false;
  // Whether the file has its blocks (zeros at first) and its name is flushed.
  bool prepared_ = false;
};

// The journal of this run of the program, shared by the program and its
// supervisor: committed before each frame, removed by a clean end.
ListJournal& runJournal();

// Turns every journal in the directory that no running program holds into
// an emergency file, with its log entry and the crash flag, as the crash
// handling saves a list. A journal with an empty list, or none that can be
// read, is removed; one whose list could not be saved stays for the next
// start. Never fails.
void convertLeftJournals(const ShellSetup& setup);

}  // namespace tallimor
