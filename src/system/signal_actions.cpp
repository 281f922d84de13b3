// sigaction and sigprocmask, each set up the same way.
#include "system/signal_actions.h"

namespace tallimor {
namespace {

// An action with nothing held back but the signal itself.
struct sigaction actionWith(int flags) {
  struct sigaction action {};
  // The system adds the signal itself to this empty mask while its handler runs, unless flags hold
  // SA_NODEFER.
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return action;
}

}  // namespace

void handleSignal(int signal, SignalHandler handler, int flags, struct sigaction* previous) {
  struct sigaction action = actionWith(flags);
  action.sa_handler = handler;
  sigaction(signal, &action, previous);
}

void handleSignalWithInfo(int signal, SignalInfoHandler handler, int flags) {
  // Without SA_SIGINFO the system would call the handler as a one-argument sa_handler.
  struct sigaction action = actionWith(flags | SA_SIGINFO);
  action.sa_sigaction = handler;
  sigaction(signal, &action, nullptr);
}

void ignoreSignal(int signal, struct sigaction* previous) {
  handleSignal(signal, SIG_IGN, 0, previous);
}

void defaultSignal(int signal) noexcept { handleSignal(signal, SIG_DFL); }

struct sigaction signalAction(int signal) {
  struct sigaction found {};
  sigaction(signal, nullptr, &found);
  return found;
}

void restoreSignalAction(int signal, const struct sigaction& action) {
  sigaction(signal, &action, nullptr);
}

void useSignalStack(void* stack, std::size_t size) {
  stack_t given{};
  // The system keeps the address, not a copy, so the memory must outlast every handler that runs
  // on it.
  given.ss_sp = stack;
  given.ss_size = size;
  sigaltstack(&given, nullptr);
}

HeldSignals::HeldSignals(std::initializer_list<int> signals) noexcept {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : signals) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &before_);
}

// Putting the whole mask back, rather than unblocking, keeps nested holds intact: with SIGINT
// already held, an inner object for SIGINT and SIGTERM lets only SIGTERM in again.
HeldSignals::~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

void releaseSignal(int signal) noexcept {
  sigset_t released;
  sigemptyset(&released);
  sigaddset(&released, signal);
  // SIG_UNBLOCK takes out this one signal and leaves the rest of the mask held.
  sigprocmask(SIG_UNBLOCK, &released, nullptr);
}

}  // namespace tallimor
