// The divides a sum is counted with: thresholds typed on the command line
// ("90,80,60") or those of a settings file.
#pragma once

#include <string>
#include <string_view>

#include "files/settings_file.h"

namespace tallimor {

struct Divides {
  int count = 0;  // 0 to 20; 0: no bands
  DivideThresholds thresholds{};
};

// Reads a comma-separated list of 1 to 20 thresholds in the program's number
// syntax, from high to low (equal neighbours allowed, as in the program's
// settings screen). Anything else throws a usage ToolError saying what is
// wrong.
Divides parseDivides(std::string_view list);

// Reads the divides of a settings file laid out as the program's "line.dll";
// divides off there means none. The file must exist: unlike the program,
// the command never creates it. A file that cannot be read throws ToolError,
// and so does one whose divides --divides would refuse (a count that is not
// a whole number from 0 to 20, a threshold that is not finite or is above
// the one before it), naming the file, the record and the value.
Divides dividesFromSettings(const std::string& path);

}  // namespace tallimor
