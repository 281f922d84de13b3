// A disk kept in memory behind the whole system-call table, for proving what
// the program's files survive: every call can be made to fail once, and the
// power can go at any call that changes the disk.
//
// Each file keeps what it holds now and what a flush (fsync) last put on the
// disk; each directory keeps its names now and the names a flush of the
// directory itself last made durable. A power loss turns every file and
// directory back into its durable state (or, for a kill of the program, keeps
// everything written so far), so a test sees exactly what the next start
// finds. Descriptors the disk hands out lie far above any real one; a
// descriptor it does not know (a memory file) goes to the real calls.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "system/os_calls.h"

namespace tallimor::testing {

using DiskBytes = std::vector<unsigned char>;

// What a power loss leaves of what was not flushed yet.
enum class PowerLoss {
  // Nothing: every file and directory is as its last flush left it.
  DropUnflushed,
  // Everything written before the cut, the call at the cut torn: a write
  // there reaches the disk with only its first bytes (how many follows from
  // the seed), any other call does not happen. As after a kill of every
  // process, or a disk that wrote back all but the last write.
  KeepWrittenTearLast,
  // Each file and directory on its own, chosen by the seed: as it is now or
  // as its last flush left it; the call at the cut torn as above.
  MixBySeed,
};

class SimulatedDisk {
 public:
  // Puts the disk in place of every entry of the table, holding an empty
  // root directory; the table comes back as it was with the disk's end.
  SimulatedDisk();
  ~SimulatedDisk();
  SimulatedDisk(const SimulatedDisk&) = delete;
  SimulatedDisk& operator=(const SimulatedDisk&) = delete;

  // Makes the directory (and those above it), durable at once.
  void makeDirectory(const std::string& path);
  // Makes or replaces a file holding the bytes, durable at once.
  void putFile(const std::string& path, const DiskBytes& bytes);
  // Makes a FIFO, durable at once; opening it for anything fails with ENXIO.
  void putFifo(const std::string& path);
  // The directory's names can no longer change, as in a directory the user
  // may not write: making, linking, renaming or removing a name in it fails
  // with EACCES, while its files can still be written.
  void fixNamesIn(const std::string& directory);

  // Everything written so far reaches the disk, as a clean shutdown leaves
  // it: for files the program made before the trial starts.
  void flushEverything();

  // What the path holds now: nothing for a missing path or a directory.
  std::optional<DiskBytes> bytesOf(const std::string& path) const;
  // The names in a directory now, sorted.
  std::vector<std::string> namesIn(const std::string& directory) const;
  // How many descriptors and directory streams the program holds open.
  int openHandles() const;

  // Every call of the table made on the disk so far, by the table entry's
  // name ("open", "pwrite", ...), for counting and for naming a failed call.
  const std::vector<std::string>& calls() const { return calls_; }
  // The path each call was made on (for a descriptor, the path it was
  // opened with), for naming a call in a message.
  const std::vector<std::string>& callPaths() const { return details_; }
  // Makes call number n (counted from 1 over the disk's life, as calls()
  // counts) fail with the error, changing nothing.
  void failCall(std::size_t n, int error);
  // Whether the call set to fail was reached.
  bool failureMet() const { return failureMet_; }
  // The name of the call that failed, "" before it is reached.
  std::string failedCall() const { return failureMet_ ? calls_[failAt_ - 1] : std::string(); }
  // The path the failed call was made on, as callPaths() names it.
  std::string failedCallPath() const { return failureMet_ ? details_[failAt_ - 1] : std::string(); }

  // The calls so far that change the disk or flush it, in order.
  std::size_t changes() const { return changes_; }
  // The power goes at change number n (from 1): that call and every later
  // one fail with EIO and change nothing (a write there may be torn, as the
  // loss says), and onCut runs at that moment.
  void cutPowerAtChange(std::size_t n, PowerLoss loss, std::uint32_t seed);
  // The power goes now, between two calls.
  void cutPowerNow(PowerLoss loss, std::uint32_t seed);
  bool powerCut() const { return !powered_; }
  std::function<void()> onCut;
  // The next start after the power loss: what survives it, no descriptor or
  // lock held, the power back on.
  void restart();

  // false: the disk makes no unnamed files (O_TMPFILE fails EOPNOTSUPP), so
  // a replacement goes through a named temporary.
  bool unnamedFiles = true;

 private:
  // A file or a directory: what it holds now and what its last flush made
  // durable.
  struct Node {
    bool directory = false;
    bool fifo = false;
    bool namesFixed = false;
    mode_t mode = 0644;
    DiskBytes data;
    DiskBytes durableData;
    std::map<std::string, int> entries;
    std::map<std::string, int> durableEntries;
  };
  // An open descriptor.
  struct Handle {
    int node = 0;
    int flags = 0;
    off_t position = 0;
    bool locked = false;
    std::string path;  // as opened, for naming the calls on it
  };
  // An open directory stream: the names as they were when it was opened.
  struct Listing;

  // The disk in force, which the table's entries work on.
  static SimulatedDisk& current();
  // Counts the call; false (errno set) when it is to fail or the power is off.
  bool enter(const char* call, bool changes, const std::string& detail, int* failure = nullptr);
  // The path an open descriptor was opened with, "" for an unknown one.
  std::string pathOf(int fd) const;
  // The node a path names, or -1 with errno set.
  int nodeAt(const std::string& path) const;
  // The directory that holds the path's last part (set in name), or -1.
  int parentOf(const std::string& path, std::string& name) const;
  // The same for a call that changes the name: -1 with EACCES where the
  // directory's names are fixed.
  int changingParentOf(const std::string& path, std::string& name) const;
  int newNode(bool directory);
  // The open descriptor, or null with errno EBADF.
  Handle* handle(int fd);
  // The power goes: onCut runs, every later call fails.
  void cut();
  // Turns every node into what survives the loss in force.
  void settle();

  // The table's entries, each behaving as the call it stands for.

  static int simOpen(const char* path, int flags, mode_t mode);
  static ssize_t simRead(int fd, void* buffer, std::size_t size);
  static ssize_t simPread(int fd, void* buffer, std::size_t size, off_t offset);
  static ssize_t simPwrite(int fd, const void* buffer, std::size_t size, off_t offset);
  static ssize_t simWrite(int fd, const void* buffer, std::size_t size);
  static int statAs(const char* call, const char* path, struct stat* info);
  static int simStat(const char* path, struct stat* info);
  static int simLstat(const char* path, struct stat* info);
  static int simFstat(int fd, struct stat* info);
  static int simFchmod(int fd, mode_t mode);
  static int simFsync(int fd);
  static int simFdatasync(int fd);
  static int simFlock(int fd, int operation);
  static int simFcntl(int fd, int command, int argument);
  static int simAccess(const char* path, int mode);
  static int simMkdir(const char* path, mode_t mode);
  static int simReserve(int fd, off_t offset, off_t length);
  static int simAllocate(int fd, off_t offset, off_t length);
  static int simFtruncate(int fd, off_t length);
  static int simLinkat(int fromDirectory, const char* from, int toDirectory, const char* to,
                       int flags);
  static int simRename(const char* from, const char* to);
  static int simUnlink(const char* path);
  static int simClose(int fd);
  static char* simRealpath(const char* path);
  static DIR* simOpendir(const char* path);
  static dirent* simReaddir(DIR* directory);
  static int simClosedir(DIR* directory);

  // The status of a node, as stat reports it.
  void describe(int node, struct stat* info) const;
  // pread on an open descriptor, without counting a call.
  ssize_t readFrom(const Handle& open, void* buffer, std::size_t size, off_t offset) const;
  // pwrite on an open descriptor after its call was counted, tearing the
  // write when the power went at it.
  ssize_t writeTo(int fd, bool entered, const void* buffer, std::size_t size, off_t offset);

  OsCalls saved_;
  std::map<int, Node> nodes_;
  int nextNode_ = 1;
  std::map<int, Handle> handles_;
  std::map<DIR*, Listing*> listings_;
  std::vector<std::string> calls_;
  std::vector<std::string> details_;
  std::size_t failAt_ = 0;
  int failError_ = 0;
  bool failureMet_ = false;
  std::size_t changes_ = 0;
  std::size_t cutAt_ = 0;
  PowerLoss loss_ = PowerLoss::DropUnflushed;
  std::uint32_t seed_ = 0;
  bool powered_ = true;
  // Set by the call at which the power went, for a write to tear itself.
  bool atCut_ = false;
};

}  // namespace tallimor::testing
