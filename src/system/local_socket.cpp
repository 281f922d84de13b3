// SOCK_CLOEXEC, MSG_NOSIGNAL and MSG_CMSG_CLOEXEC where the system has them
// (Linux, the BSDs). Elsewhere fcntl's FD_CLOEXEC right after the call,
// which leaves a moment in which a program started by another thread could
// inherit the descriptor (this program starts its programs from one
// thread); SO_NOSIGPIPE on each end where the system has that (macOS), and
// where it has neither SIGPIPE held back in this thread for the send, one it
// raised taken before the thread sees it.
#include "system/local_socket.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/close_on_exec_pipe.h"
#include "system/forced_fallbacks.h"

namespace tallimor {
namespace {

#if defined(SOCK_CLOEXEC) && !TALLIMOR_FALLBACKS_FORCED
constexpr int kCloseOnExecSocket = SOCK_CLOEXEC;
#else
constexpr int kCloseOnExecSocket = 0;
#endif
#if defined(MSG_NOSIGNAL) && !TALLIMOR_FALLBACKS_FORCED
constexpr int kNoSigpipe = MSG_NOSIGNAL;
#else
constexpr int kNoSigpipe = 0;
#endif
#if defined(MSG_CMSG_CLOEXEC) && !TALLIMOR_FALLBACKS_FORCED
constexpr int kCloseOnExecReceived = MSG_CMSG_CLOEXEC;
#else
constexpr int kCloseOnExecReceived = 0;
#endif
#if defined(SO_NOSIGPIPE) && !TALLIMOR_FALLBACKS_FORCED
constexpr bool kEndsRaiseNoSigpipe = true;
#else
constexpr bool kEndsRaiseNoSigpipe = false;
#endif

// SO_NOSIGPIPE on an end where that is how SIGPIPE is kept away.
int keepSigpipeAway([[maybe_unused]] int fd) {
#if defined(SO_NOSIGPIPE)
  if (kNoSigpipe == 0 && kEndsRaiseNoSigpipe) {
    const int on = 1;
    return setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
  }
#endif
  return 0;
}

// sendmsg with SIGPIPE held back in this thread: a SIGPIPE the send raises
// is taken, one that was waiting before stays for the thread to see.
ssize_t sendHoldingSigpipe(int fd, const msghdr* message, int flags) {
  sigset_t sigpipe;
  sigset_t before;
  sigemptyset(&sigpipe);
  sigaddset(&sigpipe, SIGPIPE);
  if (pthread_sigmask(SIG_BLOCK, &sigpipe, &before) != 0) return sendmsg(fd, message, flags);
  sigset_t waiting;
  sigpending(&waiting);
  const bool waitedBefore = sigismember(&waiting, SIGPIPE) == 1;
  const ssize_t sent = sendmsg(fd, message, flags);
  const int error = errno;
  if (sent < 0 && error == EPIPE && !waitedBefore) {
    sigpending(&waiting);
    int taken = 0;
    if (sigismember(&waiting, SIGPIPE) == 1) sigwait(&sigpipe, &taken);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return sent;
}

}  // namespace

int closeOnExecSocketPair(int type, int ends[2]) {
  if (socketpair(AF_UNIX, type | kCloseOnExecSocket, 0, ends) != 0) return -1;
  if (kCloseOnExecSocket != 0 && (kNoSigpipe != 0 || !kEndsRaiseNoSigpipe)) return 0;
  return closePairOnExec(ends, keepSigpipeAway);
}

ssize_t sendWithoutSigpipe(int fd, const msghdr* message, int flags) {
  if (kNoSigpipe != 0 || kEndsRaiseNoSigpipe) return sendmsg(fd, message, flags | kNoSigpipe);
  return sendHoldingSigpipe(fd, message, flags);
}

ssize_t receiveCloseOnExec(int fd, msghdr* message, int flags) {
  const ssize_t got = recvmsg(fd, message, flags | kCloseOnExecReceived);
  if (got < 0 || kCloseOnExecReceived != 0) return got;
  for (cmsghdr* part = CMSG_FIRSTHDR(message); part != nullptr; part = CMSG_NXTHDR(message, part)) {
    if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < count; ++i) {
      int received = -1;
      std::memcpy(&received, CMSG_DATA(part) + i * sizeof(int), sizeof(int));
      fcntl(received, F_SETFD, FD_CLOEXEC);
    }
  }
  return got;
}

}  // namespace tallimor
