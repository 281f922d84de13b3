// The journal file of a running program: claiming a name, committing the
// list, removing it at a clean end.
#include "journal/list_journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "journal/journal_files.h"
#include "journal/journal_slots.h"
#include "journal/list_changes.h"
#include "system/file_replacement.h"
#include "system/os_calls.h"
#include "system/whole_write.h"

namespace tallimor {
namespace {

// More programs than this in one directory at once take no journal.
constexpr int kJournalNames = 99;
// A name whose file changes under a claim is tried this often.
constexpr int kClaimRetries = 3;

// Fills the file with zeros, so later commits overwrite blocks the file
// already has and a flush has only the data to write. The zeros go a page
// at a time: the system then keeps the file in pages of that size, and a
// commit of a few bytes makes one page to write, not a large piece. 0, or
// the errno of the call that failed (a full disk).
int preallocate(int fd) {
  constexpr std::size_t kPage = 4096;
  static_assert(kJournalBytes % kPage == 0);
  const std::vector<unsigned char> zeros(kPage);
  for (std::size_t at = 0; at < kJournalBytes; at += kPage) {
    if (const int error = writeAll(fd, zeros.data(), kPage, static_cast<off_t>(at)); error != 0) {
      return error;
    }
  }
  return osCalls().fdatasync(fd) == 0 ? 0 : errno;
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
  slot_ = other.slot_;
  slotEnd_ = other.slotEnd_;
  committed_ = std::move(other.committed_);
  writtenOnce_ = other.writtenOnce_;
  prepared_ = other.prepared_;
  preparationError_ = other.preparationError_;
  return *this;
}

ListJournal ListJournal::claim(const std::string& directory, int* failedWith) {
  int failure = 0;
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
      failure = errno;
      if (errno == EACCES || errno == EROFS || errno == ENOENT || errno == ENOSPC) break;
      continue;
    }
    struct stat info {};
    const JournalLock lock = lockJournal(fd, path, info);
    if (lock == JournalLock::Unsupported) {
      if (made) osCalls().unlink(path.c_str());
      osCalls().close(fd);
      failure = ENOLCK;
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
  if (failedWith != nullptr) *failedWith = failure;
  return {};
}

ListJournal ListJournal::adopt(int fd, std::string path) {
  struct stat info {};
  if (osCalls().fstat(fd, &info) != 0) {
    osCalls().close(fd);
    return {};
  }
  return ListJournal(fd, std::move(path), info.st_dev, info.st_ino);
}

void ListJournal::commit(const ListRecord& list, std::string_view fileName,
                         std::string_view filePath, std::int64_t time) {
  if (fd_ < 0) return;
  if (!committed_) committed_ = std::make_unique<Committed>();
  Committed& last = *committed_;
  const int count = keptCount(list);
  const int lastCount = last.list.dataCount;
  std::vector<unsigned char> fixed = journalFixedFields(list);
  // Values past the last commit's count are new whatever bytes lie there.
  auto [first, lastChanged] = changedValues(list, last.list, std::min(count, lastCount));
  if (count > lastCount) {
    if (first > lastChanged) first = lastCount + 1;
    lastChanged = count;
  }
  if (writtenOnce_ && first > lastChanged && fixed == last.fixedFields &&
      fileName == last.fileName && filePath == last.filePath) {
    return;
  }
  // The file gets its blocks and its name reaches the disk with the first
  // commit, so a claim costs the start of the program no flush.
  if (!prepared_) {
    preparationError_ = preallocate(fd_);
    if (preparationError_ == 0) preparationError_ = flushDirectory(directoryOf(path_));
    if (preparationError_ != 0) return;
    prepared_ = true;
  }
  const std::size_t names =
      std::min(fileName.size(), kJournalNameLimit) + std::min(filePath.size(), kJournalNameLimit);
  JournalRecordPlan plan{JournalRecordKind::Change, nextCommit_, time, first, lastChanged};
  const JournalRecordPlan base{JournalRecordKind::Base, nextCommit_, time, 1, count};
  const std::size_t changeBytes = journalRecordBytes(plan, names);
  if (!writtenOnce_ || slotEnd_ + changeBytes > kJournalSlotBytes ||
      changeBytes >= journalRecordBytes(base, names)) {
    plan = base;
  }
  const bool isBase = plan.kind == JournalRecordKind::Base;
  // A base goes to the slot the last commit is not in, so it never touches
  // the records that hold it.
  const int slot = isBase ? (writtenOnce_ ? 1 - slot_ : 0) : slot_;
  const std::size_t at = isBase ? 0 : slotEnd_;
  const std::vector<unsigned char> record = journalRecord(plan, list, fileName, filePath);
  if (writeAll(fd_, record.data(), record.size(),
               static_cast<off_t>(journalSlotOffset(slot) + static_cast<std::int64_t>(at))) != 0) {
    return;
  }
  if (osCalls().fdatasync(fd_) != 0) return;
  if (plan.last >= plan.first) {
    std::copy(list.DataList.begin() + plan.first, list.DataList.begin() + plan.last + 1,
              last.list.DataList.begin() + plan.first);
  }
  last.list.dataCount = static_cast<std::int16_t>(count);
  last.fixedFields = std::move(fixed);
  last.fileName = fileName;
  last.filePath = filePath;
  slot_ = slot;
  slotEnd_ = at + record.size();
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

}  // namespace tallimor
