// The restart after a crash, and the guard against a start that fails at
// once every time.
//
// A fresh instance takes the crashed one's place in the same process (an
// exec), so no crashed instance stays waiting under the new one and a
// crash that comes back does not pile up processes. The instances of one
// run tell each other, through the environment, how many starts in a row
// have failed before the main screen with the same failure code; the third
// such failure stops the program instead of restarting it.
#pragma once

#include <string>

#include "console/command_interpreter.h"
#include "console/failure.h"

namespace tallimor {

// The environment variable that carries the record into the fresh instance.
inline constexpr const char* kFailedStartsVariable = "TALLIMOR_FAILED_STARTS";
// The failed starts in a row after which the program stops.
inline constexpr int kFailedStartsLimit = 3;

// The starts in a row that failed before the main screen, and their code.
struct FailedStarts {
  int count = 0;
  int code = 0;

  bool operator==(const FailedStarts&) const = default;
};

// The record a text of the variable holds ("count code"); a missing or
// malformed text is no failed start at all.
FailedStarts parseFailedStarts(const char* text);

// The record this instance was started with, taken out of the environment
// so that the programs it starts do not see it.
FailedStarts takeFailedStarts();

// The record after a crash with the code: a crash before the main screen
// counts on from the record when its code is the same and starts a new
// count when it is not; a crash after the start clears it.
FailedStarts afterCrash(const FailedStarts& before, bool duringStartUp, int code);

// Whether the record calls for the stop rather than a restart.
bool tooManyFailedStarts(const FailedStarts& record);

// The line the stop leaves on standard error: the count and the code, and
// what the failure that ended the last start was met on, with the system's
// reason. A file that could not be made names its directory, which refused
// it (one the user may not write, say); a path that is no regular file is
// named as being in the way.
std::string failedStartsMessage(const FailedStarts& record, const Failure& failure);

// The program's own executable, found as the command interpreter finds it.
std::string restartExecutable(const ShellSetup& setup);

// Replaces this process by a fresh instance of the executable that knows
// the record. Returns only when that cannot be done.
void restartAfresh(const std::string& executable, const FailedStarts& record);

}  // namespace tallimor
