// Where the running executable lives. Linux tells it through its own link
// to the file; elsewhere the first argument is resolved the way the shell
// that started the program found it.
#pragma once

#include <string>

namespace tallimor {

// The real path of the running executable (every link resolved), or "" when
// it cannot be found out. Without a first argument (null or empty), the one
// noted at the start stands in for it.
std::string ownExecutable(const char* firstArgument);

// Notes the program's first argument for ownExecutable, resolved at once,
// while the directory the program was started in is still the current one:
// the first thing main does.
void noteFirstArgument(const char* firstArgument);

// The first argument resolved as a shell does: a name holding a slash is
// taken as it stands, any other is looked up in the directories of
// searchPath (colon-separated, as PATH); the real path of what was found, or
// "" for nothing.
std::string executableFromArgument(const std::string& firstArgument, const std::string& searchPath);

}  // namespace tallimor
