// The descriptor ncurses writes the terminal's output to, and how a frame
// leaves in one write. ncurses gathers what a refresh sends in a buffer of
// its own (room for every cell of the screen it started with, colours and
// moves included) and writes it when the refresh is done. In the state a
// new screen starts in, though, it also writes after every cursor move, so
// a frame would leave in dozens of small writes (each its own packet over
// SSH). A screen that was once ended and resumed no longer does: the one
// end at start-up sends its output nowhere, through a descriptor of ncurses'
// own that can point elsewhere for that moment.
#pragma once

#include <cstdio>

namespace tallimor {

class FrameOutput {
 public:
  // A descriptor of its own for the terminal (standard output).
  explicit FrameOutput(int terminal = 1);
  ~FrameOutput();
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;

  // The stream to give ncurses (newterm); nullptr when there is none.
  FILE* stream() const { return stream_; }

  // Called once, right after newterm on stream(): ends the new screen with
  // its output sent nowhere, so that the next refresh resumes it and every
  // refresh from then on leaves in one write.
  void gatherWholeFrames();

 private:
  int ncurses_ = -1;  // the descriptor ncurses writes to
  FILE* stream_ = nullptr;
};

}  // namespace tallimor
