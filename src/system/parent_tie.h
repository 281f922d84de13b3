// A started program tied to the process that started it: it ends when that
// process ends, however it ends, and it can tell that the process is gone
// before a step that must not outlive it.
//
// Two ties, each enough alone. Where the system signals a child at its
// parent's death (process_ties.h), the child is killed with its parent. On
// every system, the child also holds the reading end of a pipe whose
// writing end only the parent holds: the parent never writes, so the pipe
// reads as ended exactly when the parent is gone, and a thread of the child
// that waits on it ends the child then.
#pragma once

#include <sys/types.h>

#include <string>

namespace tallimor {

// The environment variable naming the child's end of the pipe.
inline constexpr const char* kParentTieVariable = "TALLIMOR_PARENT_TIE";

// The parent's side of the tie, for one child.
class ParentTie {
 public:
  ParentTie() = default;
  // Closes whatever end is still open.
  ~ParentTie();
  ParentTie(const ParentTie&) = delete;
  ParentTie& operator=(const ParentTie&) = delete;

  // Opens the pipe, both ends closed on exec: 0, or the errno.
  int open();
  // The entry for the child's environment that names its end.
  std::string environmentEntry() const;
  // In the child between the fork and the exec (async-signal-safe calls
  // only): asks for the death signal and keeps the child's end open across
  // the exec. A parent that is already gone (it is no longer the process
  // numbered parent) ends the child at once.
  void holdInChild(pid_t parent) const noexcept;
  // The pipe's part of holdInChild alone, the tie every system has.
  void keepPipeInChild() const noexcept;
  // In the parent once the child has started: lets go of the child's end,
  // so that the child's is the only one.
  void releaseChildEnd();

 private:
  int childEnd_ = -1;
  int parentEnd_ = -1;
};

// In a program that may have been started tied: when it was, takes the
// variable out of the environment (the programs it starts are not tied by
// it) and starts the watch that ends this process with the status as soon
// as its parent is gone. False when it was started untied, or the variable
// names no pipe.
bool watchParent(int status);

// Whether this program was started tied and its parent is gone since.
bool parentGone();

}  // namespace tallimor
