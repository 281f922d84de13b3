// A pair of connected local sockets for passing descriptors between this
// process and one it starts: their ends, and the descriptors they bring,
// stay out of any program either process starts, and a send to an end whose
// other end is gone fails with EPIPE rather than ending the sender.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

namespace tallimor {

// socketpair(AF_UNIX, type, 0, ends) with both ends closed on exec: 0, or -1
// with errno set.
int closeOnExecSocketPair(int type, int ends[2]);

// sendmsg without SIGPIPE: the bytes sent, or -1 with errno set.
ssize_t sendWithoutSigpipe(int fd, const msghdr* message, int flags);

// recvmsg, each descriptor it brings closed on exec: the bytes received, or
// -1 with errno set.
ssize_t receiveCloseOnExec(int fd, msghdr* message, int flags);

}  // namespace tallimor
