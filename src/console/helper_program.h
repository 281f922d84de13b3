// Where the program's helper executables live: in the installation's place
// for them (lib/tallimor/ beside the bin/ directory the program is installed
// in), or beside the running program, as in a build directory. Every lookup
// of a helper goes through here, so moving the helpers changes one place.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

// The installation's directory for helpers of the program in
// programDirectory, when it holds the executable helper name; "" when it
// does not, so the helpers are beside the program.
std::string installedHelperDirectory(const std::string& programDirectory, std::string_view name);

// The path of the executable helper name, or "" when it is in neither place.
std::string helperProgramPath(std::string_view name);

}  // namespace tallimor
