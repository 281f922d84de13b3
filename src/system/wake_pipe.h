// The self-pipe: a pipe that signal handlers write a byte into, so that a
// wait polling its reading end wakes for the signal however close to the
// start of the wait it came, where a check of a flag followed by a blocking
// wait would miss a signal caught in between. The supervisor's wait for
// the program and the terminal's wait for a key both use one.
#pragma once

namespace tallimor {

// The two ends; both are non-blocking and closed in programs this one
// starts.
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

}  // namespace tallimor
