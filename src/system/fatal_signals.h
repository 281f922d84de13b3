// How a process ends once a fatal signal (a fault, an abort, or one of
// those signals sent to it) has reached it and its handlers have put right
// what they look after, the terminal above all. By default it ends by the
// signal, as it would have without a handler; a process with more to keep
// (the supervisor, which outlives the program it watches) puts an ending of
// its own in place.
#pragma once

#include <signal.h>

namespace tallimor {

// The signals a fault or an abort raises.
inline constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// An ending: async-signal-safe calls only, and it never returns.
using FatalEnding = void (*)(int signal);

// Puts the ending in place for this process; nullptr for the default.
void setFatalEnding(FatalEnding ending) noexcept;

// Ends the process by the ending in place. Safe in a signal handler.
[[noreturn]] void endFatally(int signal) noexcept;

// Whether the signal was sent by another process (kill, sigqueue), rather
// than raised by a fault or an abort of this process's own.
bool sentFromOutside(const siginfo_t* info) noexcept;

}  // namespace tallimor
