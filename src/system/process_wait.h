// Waiting on a child process and on signals at once, through descriptors:
// a wait that polls them wakes for a child's end or a signal however close
// to the start of the wait it came, where a check of a flag followed by a
// blocking wait would miss a signal caught in between.
#pragma once

#include <sys/types.h>

#include <initializer_list>

#include "system/wake_pipe.h"

namespace tallimor {

// A descriptor that becomes readable once the child has ended (pidfd_open),
// or -1 where the kernel has none (before Linux 5.3) or refuses it: the
// caller then hears of the end through SIGCHLD on its wake-up pipe alone.
int openProcessDescriptor(pid_t child);

// Waits until one of the descriptors (a process descriptor, the reading
// end of a WakePipe; those below 0 are left out) is readable, a signal
// handler has run, or timeoutMs have passed (-1 for no limit).
void awaitReadable(std::initializer_list<int> descriptors, int timeoutMs);

}  // namespace tallimor
