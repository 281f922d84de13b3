// A file replaced durably: the new contents go into a new file beside the
// target, reach the disk, and only then take the target's name in one
// rename, whose directory entry is flushed in turn. Until then the target
// is untouched, and a replacement given up or failed leaves nothing behind.
//
// The new file has no name at all where the file system makes such files
// (it gets one only when it is whole), else a hidden temporary name beside
// the target: the target's name behind a dot, then ".~", the process and a
// serial, so that a later replacement in the directory can tell the names
// left by processes that no longer run and remove them.
//
// Nothing is ever made through a symbolic link: a link to a file is
// followed and the file it leads to replaced (the link stays a link), a
// link that leads nowhere is refused like a FIFO or a device.
#pragma once

#include <sys/types.h>

#include <string>

namespace tallimor {

// The result for a name taken by something no replacement replaces: a FIFO,
// a device, a socket, or a link that leads nowhere. A directory gives
// EISDIR. It is no errno value.
inline constexpr int kNotRegularFile = -1;

// The directory part of a path: "." for a bare name, "/" for one in the root.
std::string directoryOf(const std::string& path);

// Flushes a directory's entries (a file made, renamed or removed in it) to
// the disk: 0, or the errno; a file system that cannot flush directories
// has nothing to do.
int flushDirectory(const std::string& directory);

// Where a file written for path lands: path itself when nothing stands
// there, else the regular file it names, a link followed to its file. 0 and
// whether the file exists, or EISDIR, kNotRegularFile or the errno of the
// look-up.
int replacementTarget(const std::string& path, std::string& target, bool& exists);

// Creates a new, empty file under a free temporary name beside the target,
// for reading and writing, closed on exec, never through a link: its
// descriptor and its name in path, or -1 with errno set.
int createTemporaryBeside(const std::string& target, std::string& path);

class FileReplacement {
 public:
  FileReplacement() = default;
  // Gives the replacement up unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Makes the new file for the file at path (which may be missing): 0, or
  // EISDIR, kNotRegularFile, or the errno of the call that failed. An
  // existing target must open for writing (a file the user may not write is
  // not replaced either), and its permission bits pass to the new file; a
  // new one gets the bits a file made now gets.
  int begin(const std::string& path);
  // The new file, for the caller to write.
  int fd() const { return fd_; }
  // The file the replacement lands on (set by begin, even when it fails
  // after the look-up), and whether it existed.
  const std::string& target() const { return target_; }
  bool targetExists() const { return targetExists_; }

  // Flushes the new file, puts it in the target's place and flushes the
  // directory: 0, or the result of the step that failed, the target then as
  // it was and the new file gone. Only a regular file (or nothing) is ever
  // replaced, whatever took the target's place meanwhile. A directory that
  // cannot be flushed weakens only the rename's lasting, and does not make
  // the finished replacement fail. When cancelled, asked once the new file
  // is whole, says the replacement is no longer wanted, it is given up at
  // that last moment: ECANCELED, the target as it was.
  int commit(bool (*cancelled)() = nullptr);
  // Closes and removes the new file; the target stays as it was.
  void abandon();

 private:
  // Gives the unnamed new file a free temporary name: 0 or the errno.
  int nameUnnamedFile();

  std::string target_;
  std::string temporary_;  // "" while the new file has no name
  int fd_ = -1;
  bool targetExists_ = false;
};

}  // namespace tallimor
