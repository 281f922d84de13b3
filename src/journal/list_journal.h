// The list journal: the list kept on the disk, in a hidden file in the start
// directory, for as long as the program runs, so that not even a power loss
// or the kill of every process of the program costs what the screen showed.
//
// The program commits the list before each frame is shown; a commit that
// changes anything writes what changed (journal_slots.h) and flushes it to
// the disk before the frame goes out, so the bytes a commit writes grow with
// the change, not with the list. The file is made at the first commit of a
// list that holds a value: a run that never holds one leaves no trace. A
// clean end (the exit screen, a finished emergency save) removes the file.
// A journal left behind by a program that is gone is turned into an
// emergency file at the next start, so the reload offer brings it back like
// the list of any crash; the journal itself is never loaded. One the
// program cannot read is kept under another name beside it, never removed.
//
// Each running program holds its journal under an exclusive lock, shared
// with its supervisor (journal_handover.h); a second program in the same
// directory takes the next free name (".tallimor-journal-1", "-2", ...).
// Nothing about the journal may stop the program: a journal that cannot be
// made, written or read only leaves the list as safe as it was without one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/list_record.h"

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
  // can be made (a read-only directory, or a file system without locks);
  // failedWith then receives why: an errno (ENOLCK for no locks), or 0 when
  // every name was taken.
  static ListJournal claim(const std::string& directory, int* failedWith = nullptr);

  // Takes over a journal that another process of this run claimed, from
  // its open descriptor (which shares that process's lock) and its path.
  static ListJournal adopt(int fd, std::string path);

  bool active() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }
  // Whether a commit has reached the disk yet.
  bool written() const { return writtenOnce_; }
  // Why the file could not get its blocks at the last commit (a full
  // disk), as an errno; 0 when it has them or has not tried yet.
  int preparationError() const { return preparationError_; }
  const std::string& path() const { return path_; }

  // Writes what changed since the last commit (the list, the name of the
  // data file it belongs to) with the time of the commit, and flushes it to
  // the disk; nothing when nothing changed. A failed write is tried again
  // at the next commit.
  void commit(const ListRecord& list, std::string_view fileName = {},
              std::string_view filePath = {}, std::int64_t time = std::time(nullptr));

  // The clean end: the file goes, and later commits go nowhere.
  void remove();

  // The list could not be saved elsewhere: the file stays as it is for the
  // next start to convert, and this run neither writes nor removes it again.
  void leave();

 private:
  ListJournal(int fd, std::string path, dev_t device, ino_t inode);

  // What the last commit left on the disk.
  struct Committed {
    ListRecord list{};  // values 1 to dataCount
    std::vector<unsigned char> fixedFields;
    std::string fileName;
    std::string filePath;
  };

  int fd_ = -1;
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::uint64_t nextCommit_ = 1;
  // The slot the last commit went to, and where in it the next record goes.
  int slot_ = 0;
  std::size_t slotEnd_ = 0;
  std::unique_ptr<Committed> committed_;
  bool writtenOnce_ = false;
  // Whether the file has its blocks (zeros at first) and its name is flushed.
  bool prepared_ = false;
  int preparationError_ = 0;
};

}  // namespace tallimor
