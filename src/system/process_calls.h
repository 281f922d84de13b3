// The process calls of the rooms above: splitting this process, signalling
// processes, waiting for a child's change, memory shared with a child, and
// this process's place among its relatives. Starting a program is
// program_start.h; the ties only some systems make are process_ties.h.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace tallimor {

// Splits this process in two (fork): 0 in the child, the child's number in
// this process, -1 with errno when it cannot.
pid_t splitProcess();

pid_t thisProcess();
pid_t parentProcess();

// Sends the signal to the process, or to the group it leads when the
// number is negative; false with errno when it cannot.
bool signalProcess(pid_t process, int signal);
// Sends the signal to this process itself.
void raiseSignal(int signal);
// Stops this process as Ctrl-Z would, until it is continued.
void stopThisProcess();

// Whether the child (or any child for -1) has ended, or stopped with
// reportStops, without waiting: its number and its wait status in status,
// 0 when none has, -1 with errno (ECHILD: no such child).
pid_t childChange(pid_t child, int& status, bool reportStops = false);

// In a child between the fork and the exec (async-signal-safe): asks for
// the signal when the parent, the process numbered parent before the fork,
// dies, where the system gives one (process_ties.h); a parent already gone
// ends the child at once.
void endWithParent(pid_t parent, int signal) noexcept;

// Makes this process the leader of a process group of its own, so that the
// keys of the terminal reach it no more. Safe after a fork.
void leadOwnProcessGroup() noexcept;

// Memory of the size that a child split off later shares with this
// process, zeroed; nullptr when the system gives none.
void* sharedMemory(std::size_t size);

// Replaces this process by the program at path with argument 0 its path:
// returns only when it cannot, with errno.
void replaceProcess(const std::string& path);

}  // namespace tallimor
