// The diagnostic log: one line for each failure the program met, with the
// path it was met on and the system's reason, which no screen shows. It lies
// outside the working directory, in the user's state directory, so that a
// start directory that cannot be written still gets its failures told.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "console/failure.h"

namespace tallimor {

// The log's path: $XDG_STATE_HOME/tallimor/log, or ~/.local/state/tallimor/log
// when XDG_STATE_HOME is unset or not absolute; "" when HOME is no absolute
// path either.
std::string diagnosticLogPath();

// The line (without its line end) that tells of the failure the operation
// met at the time: the local time, the operation, the path in quotes, the
// system's reason (or what the program found) and the failure code shown.
// Control characters in the path and the finding (C0, DEL, C1) show as "?".
std::string diagnosticLine(std::time_t when, std::string_view operation, const Failure& failure);

// Adds the failure's line to the log, making the log's directories when they
// are missing. The log stays bounded: one that the line would take past
// 1 MiB becomes "log.1" beside it, in place of the one before, and the line
// starts a new log. A log that cannot be written is skipped: this never
// fails, never creates a file through a symbolic link and never waits on a
// FIFO.
void logDiagnostic(std::string_view operation, const Failure& failure) noexcept;

// The same for a failure met while working on the file at path: the path is
// named where the failure names none.
void logDiagnostic(std::string_view operation, Failure failure, const std::string& path) noexcept;

}  // namespace tallimor
