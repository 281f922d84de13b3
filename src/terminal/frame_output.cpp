// The descriptor ncurses writes to, and the end of its first state.
#include "terminal/frame_output.h"

#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include "system/forced_fallbacks.h"

namespace tallimor {
namespace {

// Points the descriptor at what the other one names, still closed in any
// program this one starts.
bool pointAt(int from, int descriptor) {
#if TALLIMOR_LINUX_CALLS
  return dup3(from, descriptor, O_CLOEXEC) >= 0;
#else
  return dup2(from, descriptor) >= 0 && fcntl(descriptor, F_SETFD, FD_CLOEXEC) == 0;
#endif
}

}  // namespace

FrameOutput::FrameOutput(int terminal) {
  ncurses_ = fcntl(terminal, F_DUPFD_CLOEXEC, 3);
  if (ncurses_ < 0) return;
  stream_ = fdopen(ncurses_, "w");
  if (stream_ == nullptr) {
    close(ncurses_);
    ncurses_ = -1;
  }
}

FrameOutput::~FrameOutput() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void FrameOutput::gatherWholeFrames() {
  if (stream_ == nullptr) return;
  const int terminal = fcntl(ncurses_, F_DUPFD_CLOEXEC, 3);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (terminal >= 0 && nowhere >= 0 && pointAt(nowhere, ncurses_)) {
    // What the end sends (leaving the alternate screen, the shell's modes)
    // goes nowhere; the first refresh sends the way back in.
    endwin();
    pointAt(terminal, ncurses_);
  }
  if (terminal >= 0) close(terminal);
  if (nowhere >= 0) close(nowhere);
}

}  // namespace tallimor
