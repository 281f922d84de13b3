// Making a system call again when a signal interrupted it.
#pragma once

#include <cerrno>

namespace tallimor {

// Makes the call (a system call that fails with a negative result and
// errno) again for as long as it fails with EINTR, and gives its last
// result, errno as that call left it. Only for calls that may simply be
// made again: never close (after EINTR the descriptor is already gone), nor
// a wait that is meant to end at a signal.
template <typename Call>
auto retryInterrupted(const Call& call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

}  // namespace tallimor
