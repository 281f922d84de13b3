// The directory-and-name prompts that the Open and Save screens share: the
// title, the typed path, the listing of the data files there and the typed
// name, checked and completed the same way on both screens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace tallimor {

// A data file as the user named it: the path as typed, always ending in
// "\", and the name in capitals with its extension.
struct FileChoice {
  std::string path;
  std::string name;

  // Where the file lies on the host, the path read from the drive directory.
  std::string hostPathIn(const std::string& driveDirectory) const;
};

// The typed path with a "\" behind it unless it already ends in one; the
// empty path becomes "\", the drive's root.
std::string pathWithBackslash(std::string path);

// The typed name without its leading blanks and in capitals: what is checked
// for length before the extension is added.
std::string typedFileName(std::string_view typed);

// The checked name with ".tmf" behind it unless it already ends in ".TMF".
std::string withDataFileExtension(std::string name);

// Clears the screen, shows the title, asks for the path, lists the files of
// the pattern there and asks for the name. Nothing when the name is empty,
// or too long (after its message and a pause): the caller then returns.
std::optional<FileChoice> chooseDataFile(Console& console, std::string_view title,
                                         std::string_view listPattern);

}  // namespace tallimor
