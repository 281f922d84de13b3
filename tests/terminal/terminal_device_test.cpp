// The terminal device on a pseudo-terminal of its own, in a child process:
// ncurses and the signal handlers it sets up belong to the whole process.
#include "terminal/terminal_device.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tallimor {
namespace {

// Runs the work in a child on a fresh 80x25 pseudo-terminal, reading all it
// writes there, and gives the child's wait status.
template <typename Work>
int onPseudoTerminal(Work work) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("TALLIMOR_SOUND", "off", 1);
    work();
    _exit(0);
  }
  if (child < 0) return -1;
  char buffer[4096];
  while (read(master, buffer, sizeof buffer) > 0) {
  }
  int status = -1;
  waitpid(child, &status, 0);
  close(master);
  return status;
}

TEST(TerminalDevice, ASecondDeviceInTheSameProcessLivesThroughAResize) {
  const int status = onPseudoTerminal([] {
    {
      TerminalDevice first;
      first.shutdown();
    }
    TerminalDevice second;
    raise(SIGWINCH);
    second.shutdown();
  });
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tallimor
