// The local socket pair that hands a descriptor from one process to another:
// nothing of it reaches a started program, and a send to a gone end is an
// error, not the end of the sender. A build that forces the fallbacks runs
// the same cases through fcntl and SIGPIPE held back.
#include "system/local_socket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace tallimor {
namespace {

bool closesOnExec(int fd) { return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }

// A message of one byte, and room for one descriptor beside it.
struct OneByteMessage {
  OneByteMessage() {
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
  }
  OneByteMessage(const OneByteMessage&) = delete;
  OneByteMessage& operator=(const OneByteMessage&) = delete;
  char byte = 'x';
  iovec data{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr header{};
};

TEST(LocalSocket, ItsEndsAndTheDescriptorItBringsAreClosedOnExec) {
  int ends[2];
  ASSERT_EQ(closeOnExecSocketPair(SOCK_DGRAM, ends), 0);
  EXPECT_TRUE(closesOnExec(ends[0]));
  EXPECT_TRUE(closesOnExec(ends[1]));

  testing::TempDir dir;
  const int file = open(dir.file("journal").c_str(), O_RDWR | O_CREAT, 0600);  // no O_CLOEXEC
  ASSERT_GE(file, 0);
  OneByteMessage sent;
  cmsghdr* rights = CMSG_FIRSTHDR(&sent.header);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(rights), &file, sizeof(int));
  ASSERT_EQ(sendWithoutSigpipe(ends[1], &sent.header, 0), 1);
  close(file);

  OneByteMessage received;
  ASSERT_EQ(receiveCloseOnExec(ends[0], &received.header, MSG_DONTWAIT), 1);
  const cmsghdr* got = CMSG_FIRSTHDR(&received.header);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->cmsg_type, SCM_RIGHTS);
  int passed = -1;
  std::memcpy(&passed, CMSG_DATA(got), sizeof(int));
  EXPECT_TRUE(closesOnExec(passed));
  // It is the file that was sent.
  ASSERT_EQ(write(passed, "ok", 2), 2);
  EXPECT_EQ(testing::fileBytes(dir.file("journal")), (testing::Bytes{'o', 'k'}));
  close(passed);
  close(ends[0]);
  close(ends[1]);
}

volatile sig_atomic_t sigpipes = 0;
void countSigpipe(int) { sigpipes = sigpipes + 1; }

TEST(LocalSocket, ASendToAGoneEndFailsWithoutASigpipe) {
  struct sigaction counting {};
  counting.sa_handler = countSigpipe;
  sigemptyset(&counting.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGPIPE, &counting, &before), 0);
  sigset_t maskBefore;
  pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);
  sigpipes = 0;

  // A stream pair: a send to a gone end raises SIGPIPE there unless kept away.
  int ends[2];
  ASSERT_EQ(closeOnExecSocketPair(SOCK_STREAM, ends), 0);
  close(ends[0]);
  OneByteMessage message;
  message.header.msg_control = nullptr;
  message.header.msg_controllen = 0;
  errno = 0;
  EXPECT_EQ(sendWithoutSigpipe(ends[1], &message.header, 0), -1);
  EXPECT_EQ(errno, EPIPE);
  close(ends[1]);

  sigset_t maskAfter;
  pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
  sigset_t waiting;
  sigpending(&waiting);
  EXPECT_EQ(sigismember(&waiting, SIGPIPE), 0) << "no SIGPIPE is left waiting";
  EXPECT_EQ(sigismember(&maskAfter, SIGPIPE), sigismember(&maskBefore, SIGPIPE));
  sigaction(SIGPIPE, &before, nullptr);
  EXPECT_EQ(sigpipes, 0);
}

}  // namespace
}  // namespace tallimor
