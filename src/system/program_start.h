// Starting another program in a child process, and knowing whether it
// really started: the exec's failure comes back through a pipe that closes
// by itself when the exec succeeds. Used for the help programs, the print
// spooler, the pdf: printout and the tool's report program.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tallimor {

// How the program is found.
enum class ProgramLookup { Path, SearchPath };

// Starts args[0] with the arguments args, its environment this process's
// with the entries of environment ("NAME=value") in place of any of the
// same name. In the child, prepare runs first (after the fork:
// async-signal-safe calls only). Returns the child's process number once
// the program is running; -1 when it could not be started, with any child
// already reaped and errno saying why (ENOENT: no such program).
pid_t startProgram(const std::vector<std::string>& args, ProgramLookup lookup,
                   const std::function<void()>& prepare,
                   const std::vector<std::string>& environment = {});

// Waits for the child to end, through interruptions; onInterrupt runs after
// each one. Returns the wait status.
int waitForChild(pid_t child, const std::function<void()>& onInterrupt = {});

}  // namespace tallimor
