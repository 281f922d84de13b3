// The ending in place, and the default one.
#include "system/fatal_signals.h"

#include <unistd.h>

#include <atomic>

#include "system/signal_actions.h"

namespace tallimor {
namespace {

// Read in signal handlers: it must be lock-free.
std::atomic<FatalEnding> ending{nullptr};
static_assert(std::atomic<FatalEnding>::is_always_lock_free);

// Ends the process by the signal itself: its default action, no longer
// held back by the handler that is running.
[[noreturn]] void endBySignal(int signal) noexcept {
  defaultSignal(signal);
  releaseSignal(signal);
  raise(signal);
  // A signal whose default action does not end the process.
  _exit(128 + signal);
}

}  // namespace

void setFatalEnding(FatalEnding next) noexcept { ending.store(next); }

void endFatally(int signal) noexcept {
  if (const FatalEnding own = ending.load(); own != nullptr) own(signal);
  endBySignal(signal);
}

bool sentFromOutside(const siginfo_t* info) noexcept {
  // A fault gives a code above 0; kill, sigqueue and tgkill one of 0 or
  // below, also when this process sent them itself (raise, abort).
  return info != nullptr && info->si_code <= 0 && info->si_pid != getpid();
}

}  // namespace tallimor
