// The journal's file operations.
#include "journal/journal_files.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>

#include "journal/list_journal.h"
#include "system/file_replacement.h"
#include "system/interrupted_retry.h"
#include "system/os_calls.h"

namespace tallimor {

std::string journalPath(const std::string& directory, int k) {
  return directory + "/" + kJournalNamePrefix + std::to_string(k);
}

int journalNumber(const std::string& name) {
  const std::string prefix = kJournalNamePrefix;
  // One to three digits must follow the prefix, so numbers run from 1 to 999 and 0 stays free to
  // mean a foreign name.
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 3) return 0;
  // A leading zero is refused so that each number has one spelling, the one journalPath writes:
  // the digits "12" give 1 * 10 + 2 = 12, while "012" gives 0.
  if (name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] == '0') return 0;
  int k = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    k = k * 10 + (name[i] - '0');
  }
  return k;
}

int openJournalFile(const std::string& path, int extraFlags) {
  const int fd = retryInterrupted([&] {
    return osCalls().open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | extraFlags,
                          0600);
  });
  if (fd < 0) return -1;
  struct stat info {};
  if (osCalls().fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    osCalls().close(fd);
    // Set after the close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

JournalLock lockJournal(int fd, const std::string& path, struct stat& info) {
  const int locked = retryInterrupted([&] { return osCalls().flock(fd, LOCK_EX | LOCK_NB); });
  if (locked != 0) return errno == EWOULDBLOCK ? JournalLock::InUse : JournalLock::Unsupported;
  // The path may have been removed or replaced between the open and the lock, and a lock on a file
  // no longer at the path would keep nobody out. Device and inode together identify the file. On
  // Moved the descriptor stays open and locked until the caller closes it.
  struct stat named {};
  if (osCalls().fstat(fd, &info) != 0 || osCalls().stat(path.c_str(), &named) != 0 ||
      named.st_dev != info.st_dev || named.st_ino != info.st_ino) {
    return JournalLock::Moved;
  }
  return JournalLock::Held;
}

std::vector<unsigned char> readUpTo(int fd, std::size_t size) {
  std::vector<unsigned char> bytes(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t read = retryInterrupted([&] {
      return osCalls().pread(fd, bytes.data() + got, size - got, static_cast<off_t>(got));
    });
    // End of file and a read error both stop here, so a result shorter than size is the only sign
    // of either.
    if (read <= 0) break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return bytes;
}

bool fileHoldsExactly(const std::string& path, std::string_view bytes) {
  const int fd = osCalls().open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat info {};
  bool same = osCalls().fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::size_t>(info.st_size) == bytes.size();
  if (same) {
    const std::vector<unsigned char> read = readUpTo(fd, bytes.size());
    // The length is compared again because the file may have shrunk since fstat or a read may have
    // failed.
    same = read.size() == bytes.size() &&
           std::equal(read.begin(), read.end(), bytes.begin(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
  }
  osCalls().close(fd);
  return same;
}

bool syncDirectoryOf(const std::string& path) { return flushDirectory(directoryOf(path)) == 0; }

}  // namespace tallimor
