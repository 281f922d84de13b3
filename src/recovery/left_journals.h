// The journals left behind by programs that are gone, taken up at the next
// start.
#pragma once

#include <string>
#include <vector>

#include "console/command_interpreter.h"

namespace tallimor {

// Turns every journal in the directory that no running program holds into
// an emergency file, with its log entry (at the time of its last commit)
// and the crash flag, as the crash handling saves a list. A journal with an
// empty list, or with the very bytes of the data file it names, is removed;
// one that cannot be read is kept beside it under a name of its own; one
// whose list could not be saved stays for the next start. Never fails;
// returns a line for the user about each journal kept.
std::vector<std::string> convertLeftJournals(const ShellSetup& setup);

}  // namespace tallimor
