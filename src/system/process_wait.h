// Waiting on a child process and on signals at once, through descriptors:
// a wait that polls them wakes for a child's end or a signal however close
// to the start of the wait it came, where a check of a flag followed by a
// blocking wait would miss a signal caught in between.
#pragma once

#include <sys/types.h>

#include <initializer_list>

namespace tallimor {

// A descriptor that becomes readable once the child has ended (pidfd_open),
// or -1 where the kernel has none (before Linux 5.3) or refuses it: the
// caller then hears of the end through SIGCHLD on its wake-up pipe alone.
int openProcessDescriptor(pid_t child);

// A pipe that signal handlers write a byte into, so that a wait polling its
// reading end wakes for the signal. Both ends are non-blocking and closed in
// programs this one starts.
struct WakePipe {
  int readEnd = -1;
  int writeEnd = -1;

  // Opens the pipe; false (and both ends -1) when it cannot be had.
  bool open();
  // Closes both ends.
  void close();
  // Empties the pipe of the wake-ups so far.
  void drain() const;
};

// Writes one wake-up byte into the pipe's writing end; safe in a signal
// handler (errno is kept), and nothing when the end is -1 or the pipe full.
void wakeUp(int writeEnd) noexcept;

// Waits until one of the descriptors is readable (those below 0 are left
// out), a signal handler has run, or timeoutMs have passed (-1 for no
// limit).
void awaitReadable(std::initializer_list<int> descriptors, int timeoutMs);

}  // namespace tallimor
