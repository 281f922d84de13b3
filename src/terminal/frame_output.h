// The descriptor ncurses writes the terminal's output to. ncurses sends what
// it has after every cursor move, so a frame would leave in dozens of small
// writes (each its own packet over SSH). While a frame is sent, the
// descriptor points into a pipe instead; afterwards everything gathered goes
// to the terminal in one write. Between frames it is the terminal itself,
// so ncurses' mode changes and size queries reach the terminal as ever.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace tallimor {

class FrameOutput {
 public:
  // A descriptor of its own for the terminal (standard output), and the
  // pipe; without a pipe large enough for any frame, output goes straight
  // to the terminal.
  explicit FrameOutput(int terminal = 1);
  ~FrameOutput();
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;

  // The stream to give ncurses (newterm); nullptr when there is none.
  FILE* stream() const { return stream_; }

  // Runs the update (a refresh) with ncurses' output gathered, then sends
  // what it wrote in one write.
  void sendFrame(const std::function<void()>& update);

 private:
  // Writes the gathered frame to the terminal, through interruptions.
  void writeToTerminal();

  int terminal_ = -1;  // the terminal, kept to point ncurses' descriptor back
  int ncurses_ = -1;   // the descriptor ncurses writes to
  int pipeRead_ = -1;
  int pipeWrite_ = -1;
  FILE* stream_ = nullptr;
  std::string frame_;
};

}  // namespace tallimor
