// The divides a sum is counted with: thresholds typed on the command line
// ("90,80,60") or those of a settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/settings_file.h"

namespace tallimor {

struct Divides {
  int count = 0;  // 0 to 20; 0: no bands
  DivideThresholds thresholds{};
  // The names of the bands, highest first: none, or one a band (count + 1).
  std::vector<std::string> grades;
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
// the one before it), and one whose count needs a threshold beyond the
// file's end, naming the file, the record and the value.
Divides dividesFromSettings(const std::string& path);

// Reads the comma-separated names of --grades, highest band first: each
// without the blanks around it, none empty, none twice, no control
// character in any, at most 21. Anything else throws a usage ToolError.
std::vector<std::string> parseGrades(std::string_view list);

// Gives the divides' bands the names, one a band; throws a usage ToolError
// when there are no bands or the names are not as many as the bands.
void nameBands(Divides& divides, std::vector<std::string> names);

}  // namespace tallimor
