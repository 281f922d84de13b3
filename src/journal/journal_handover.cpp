// Handing the journal's descriptor from the program to its supervisor.
#include "journal/journal_handover.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "journal/list_journal.h"
#include "system/interrupted_retry.h"
#include "system/local_socket.h"

namespace tallimor {
namespace {

// The two ends of the socket: [0] the supervisor's, [1] the program's.
int handover[2] = {-1, -1};

// The longest path a message carries; a longer one is not handed over.
constexpr std::size_t kPathLimit = 4096;

// A message of one descriptor and a path, laid out for sendmsg and recvmsg.
struct HandoverMessage {
  explicit HandoverMessage(char* path, std::size_t size) : data{path, size} {
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
  }
  HandoverMessage(const HandoverMessage&) = delete;
  HandoverMessage& operator=(const HandoverMessage&) = delete;
  iovec data;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr header{};
};

void closeEnd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

void openJournalHandover() {
  if (closeOnExecSocketPair(SOCK_DGRAM, handover) != 0) {
    handover[0] = handover[1] = -1;
  }
}

void keepProgramEndOfHandover() { closeEnd(handover[0]); }

void keepSupervisorEndOfHandover() { closeEnd(handover[1]); }

void handJournalToSupervisor(int fd, const std::string& path) {
  if (handover[1] < 0 || path.size() > kPathLimit) return;
  HandoverMessage message(const_cast<char*>(path.data()), path.size());
  cmsghdr* rights = CMSG_FIRSTHDR(&message.header);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(rights), &fd, sizeof(int));
  retryInterrupted([&] { return sendWithoutSigpipe(handover[1], &message.header, 0); });
  // One journal a run: the end is of no more use.
  closeEnd(handover[1]);
}

ListJournal takeJournalFromProgram() {
  if (handover[0] < 0) return {};
  char path[kPathLimit];
  HandoverMessage message(path, sizeof path);
  const ssize_t got = retryInterrupted(
      [&] { return receiveCloseOnExec(handover[0], &message.header, MSG_DONTWAIT); });
  closeEnd(handover[0]);
  const cmsghdr* rights = got >= 0 ? CMSG_FIRSTHDR(&message.header) : nullptr;
  if (rights == nullptr || rights->cmsg_level != SOL_SOCKET || rights->cmsg_type != SCM_RIGHTS) {
    return {};
  }
  int fd = -1;
  std::memcpy(&fd, CMSG_DATA(rights), sizeof(int));
  if ((message.header.msg_flags & MSG_TRUNC) != 0) {
    close(fd);
    return {};
  }
  return ListJournal::adopt(fd, std::string(path, static_cast<std::size_t>(got)));
}

}  // namespace tallimor
