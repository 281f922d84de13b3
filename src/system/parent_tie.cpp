// The pipe of the tie and the thread that watches it.
#include "system/parent_tie.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "system/close_on_exec_pipe.h"
#include "system/process_calls.h"

namespace tallimor {
namespace {

// The end of the pipe this program watches; -1 when it was started untied.
int watchedEnd = -1;

// The descriptor the variable's text names, or -1: a decimal number above
// the standard streams, open on a pipe.
int tiedDescriptor(const char* text) {
  if (text == nullptr) return -1;
  const char* end = text + std::strlen(text);
  int fd = -1;
  const auto [stop, error] = std::from_chars(text, end, fd);
  if (error != std::errc{} || stop != end || fd <= STDERR_FILENO) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return -1;
  return fd;
}

// Waits until the pipe has ended (the parent is gone), then ends the process.
void endWhenPipeEnds(int fd, int status) {
  char byte = 0;
  for (;;) {
    const ssize_t got = read(fd, &byte, 1);
    if (got == 0 || (got < 0 && errno != EINTR)) _exit(status);
  }
}

}  // namespace

ParentTie::~ParentTie() {
  releaseChildEnd();
  if (parentEnd_ >= 0) close(parentEnd_);
}

int ParentTie::open() {
  int ends[2];
  if (closeOnExecPipe(ends) != 0) return errno;
  childEnd_ = ends[0];
  parentEnd_ = ends[1];
  return 0;
}

std::string ParentTie::environmentEntry() const {
  return std::string(kParentTieVariable) + "=" + std::to_string(childEnd_);
}

void ParentTie::holdInChild(pid_t parent) const noexcept {
  endWithParent(parent, SIGKILL);
  keepPipeInChild();
}

void ParentTie::keepPipeInChild() const noexcept {
  if (childEnd_ >= 0) fcntl(childEnd_, F_SETFD, 0);
}

void ParentTie::releaseChildEnd() {
  if (childEnd_ >= 0) close(childEnd_);
  childEnd_ = -1;
}

bool watchParent(int status) {
  const int fd = tiedDescriptor(std::getenv(kParentTieVariable));
  unsetenv(kParentTieVariable);
  if (fd < 0) return false;
  // Nothing this program starts holds the pipe on.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  watchedEnd = fd;
  std::thread(endWhenPipeEnds, fd, status).detach();
  return true;
}

bool parentGone() {
  if (watchedEnd < 0) return false;
  pollfd watched{watchedEnd, POLLIN, 0};
  // The parent never writes: a pipe with anything to tell has ended.
  return poll(&watched, 1, 0) > 0 && watched.revents != 0;
}

}  // namespace tallimor
