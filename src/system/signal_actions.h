// What this process does on a signal, and the signals it holds back: the
// one place where the rooms above set handlers, put the actions they found
// back, and mask signals for a moment.
#pragma once

#include <signal.h>

#include <cstddef>
#include <initializer_list>

namespace tallimor {

using SignalHandler = void (*)(int signal);
using SignalInfoHandler = void (*)(int signal, siginfo_t* info, void* context);

// Runs handler for the signal, nothing held back while it runs but the
// signal itself; flags as sigaction takes them (SA_RESTART, SA_ONSTACK).
// The action it replaces goes into previous when one is given.
void handleSignal(int signal, SignalHandler handler, int flags = 0,
                  struct sigaction* previous = nullptr);
// The same for a handler that is told who sent the signal.
void handleSignalWithInfo(int signal, SignalInfoHandler handler, int flags = 0);
// Ignores the signal; the action it replaces goes into previous when given.
void ignoreSignal(int signal, struct sigaction* previous = nullptr);
// Gives the signal its default action back.
void defaultSignal(int signal) noexcept;
// The action in force for the signal.
struct sigaction signalAction(int signal);
// Puts an action that signalAction, or a replacement, gave back.
void restoreSignalAction(int signal, const struct sigaction& action);

// Gives handlers that run with SA_ONSTACK a stack of their own, so that a
// stack that ran over does not stop them.
void useSignalStack(void* stack, std::size_t size);

// Holds the signals back for the object's lifetime, then lets them in as
// they were. Safe in a signal handler.
class HeldSignals {
 public:
  explicit HeldSignals(std::initializer_list<int> signals) noexcept;
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_{};
};

// Lets a signal this thread holds back (one whose handler is running, say)
// reach it again.
void releaseSignal(int signal) noexcept;

}  // namespace tallimor
