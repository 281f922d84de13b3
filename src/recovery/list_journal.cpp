// The journal file of a running program: claiming a name, committing the
// list, removing it at a clean end.
#include "recovery/list_journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "recovery/journal_files.h"
#include "recovery/journal_slots.h"
#include "system/os_calls.h"
#include "system/whole_write.h"

namespace tallimor {
namespace {

// More programs than this in one directory at once take no journal.
constexpr int kJournalNames = 99;
// A name whose file changes under a claim is tried this often.
constexpr int kClaimRetries = 3;

// Fills the file with zeros, so later commits overwrite blocks the file
// already has and a flush has only the data to write.
bool preallocate(int fd) {
  const std::vector<unsigned char> zeros(kJournalBytes);
  return writeAll(fd, zeros.data(), zeros.size(), 0) == 0 && osCalls().fdatasync(fd) == 0;
}

}  // namespace

ListJournal::ListJournal(int fd, std::string path, dev_t device, ino_t inode)
    : fd_(fd), path_(std::move(path)), device_(device), inode_(inode) {}

ListJournal::~ListJournal() {
  if (fd_ >= 0) osCalls().close(fd_);
}

ListJournal::ListJournal(ListJournal&& other) noexcept { *this = std::move(other); }

ListJournal& ListJournal::operator=(ListJournal&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) osCalls().close(fd_);
  fd_ = std::exchange(other.fd_, -1);
  path_ = std::move(other.path_);
  device_ = other.device_;
  inode_ = other.inode_;
  nextCommit_ = other.nextCommit_;
  written_ = std::move(other.written_);
  writtenOnce_ = other.writtenOnce_;
  prepared_ = other.prepared_;
  return *this;
}

ListJournal ListJournal::claim(const std::string& directory) {
  for (int k = 1, retries = 0; k <= kJournalNames; ++k) {
    const std::string path = journalPath(directory, k);
    // Made new here, or there already (a journal left behind or in use).
    bool made = true;
    int fd = openJournalFile(path, O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST) {
      made = false;
      fd = openJournalFile(path, 0);
    }
    if (fd < 0) {
      // A directory that takes no new file takes no journal under any name.
      if (errno == EACCES || errno == EROFS || errno == ENOENT || errno == ENOSPC) break;
      continue;
    }
    struct stat info {};
    const JournalLock lock = lockJournal(fd, path, info);
    if (lock == JournalLock::Unsupported) {
      if (made) osCalls().unlink(path.c_str());
      osCalls().close(fd);
      break;
    }
    if (lock == JournalLock::Moved && ++retries <= kClaimRetries) --k;
    // A file with content that could be locked is a journal left behind
    // whose list could not be saved yet: it stays for the next start.
    if (lock != JournalLock::Held || info.st_size > 0) {
      osCalls().close(fd);
      continue;
    }
    return ListJournal(fd, path, info.st_dev, info.st_ino);
  }
  return {};
}

void ListJournal::commit(const ListRecord& list) {
  if (fd_ < 0) return;
  std::vector<unsigned char> payload = journalPayload(list);
  if (writtenOnce_ && payload == written_) return;
  // The file gets its blocks and its name reaches the disk with the first
  // commit, so a claim costs the start of the program no flush.
  if (!prepared_) {
    if (!preallocate(fd_)) return;
    syncDirectoryOf(path_);
    prepared_ = true;
  }
  const std::vector<unsigned char> slot = journalSlot(payload, nextCommit_);
  if (writeAll(fd_, slot.data(), slot.size(), journalSlotOffset(nextCommit_)) != 0) return;
  if (osCalls().fdatasync(fd_) != 0) return;
  written_ = std::move(payload);
  writtenOnce_ = true;
  ++nextCommit_;
}

void ListJournal::remove() {
  if (fd_ < 0) return;
  // The name may by now belong to another program's journal (this one
  // removed by the program, the name claimed again): only our own file goes.
  struct stat named {};
  if (osCalls().stat(path_.c_str(), &named) == 0 && named.st_dev == device_ &&
      named.st_ino == inode_) {
    osCalls().unlink(path_.c_str());
    syncDirectoryOf(path_);
  }
  osCalls().close(fd_);
  fd_ = -1;
}

void ListJournal::leave() {
  if (fd_ >= 0) osCalls().close(fd_);
  fd_ = -1;
}

ListJournal& runJournal() {
  static ListJournal journal;
  return journal;
}

}  // namespace tallimor
