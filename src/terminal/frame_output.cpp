// The gathering of a frame's output through a pipe.
#include "terminal/frame_output.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "system/close_on_exec_pipe.h"
#include "system/pipe_capacity.h"

namespace tallimor {
namespace {

// Far more than the largest frame (every cell with its own position, both
// colours and three bytes of UTF-8), so ncurses never waits on a full pipe.
constexpr int kPipeBytes = 256 * 1024;

void closeIfOpen(int fd) {
  if (fd >= 0) close(fd);
}

}  // namespace

FrameOutput::FrameOutput(int terminal) {
  terminal_ = fcntl(terminal, F_DUPFD_CLOEXEC, 3);
  ncurses_ = fcntl(terminal, F_DUPFD_CLOEXEC, 3);
  if (terminal_ < 0 || ncurses_ < 0) return;
  stream_ = fdopen(ncurses_, "w");
  if (stream_ == nullptr) return;
  int ends[2];
  if (closeOnExecPipe(ends) != 0) return;
  if (!growPipe(ends[1], kPipeBytes) || fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0) {
    close(ends[0]);
    close(ends[1]);
    return;
  }
  pipeRead_ = ends[0];
  pipeWrite_ = ends[1];
}

FrameOutput::~FrameOutput() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
  } else {
    closeIfOpen(ncurses_);
  }
  closeIfOpen(terminal_);
  closeIfOpen(pipeRead_);
  closeIfOpen(pipeWrite_);
}

void FrameOutput::sendFrame(const std::function<void()>& update) {
  if (pipeWrite_ < 0) {
    update();
    return;
  }
  // A stop (Ctrl-Z) or a resize handled while the descriptor is the pipe
  // would send its own output there, or ask the pipe for the terminal's
  // size: both wait until the frame is out.
  sigset_t held;
  sigset_t before;
  sigemptyset(&held);
  sigaddset(&held, SIGTSTP);
  sigaddset(&held, SIGWINCH);
  sigprocmask(SIG_BLOCK, &held, &before);
  const bool gathering = dup2(pipeWrite_, ncurses_) >= 0;
  update();
  if (gathering) dup2(terminal_, ncurses_);
  frame_.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(pipeRead_, buffer, sizeof buffer);
    if (got > 0) {
      frame_.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  writeToTerminal();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void FrameOutput::writeToTerminal() {
  std::size_t sent = 0;
  while (sent < frame_.size()) {
    const ssize_t done = write(terminal_, frame_.data() + sent, frame_.size() - sent);
    if (done < 0 && errno == EINTR) continue;
    // A terminal gone away takes no more; the next wait for a key notices.
    if (done <= 0) return;
    sent += static_cast<std::size_t>(done);
  }
}

}  // namespace tallimor
