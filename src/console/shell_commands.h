// The two file commands of the command interpreter, carried out directly:
// the wide directory listing ("dir <path><pattern> /w") and the deletion
// ("del <path><name>"). Their output is the interpreter's own, drawn into the
// screen model at the cursor.
#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"

namespace tallimor {

// Lists the files matching the DOS path and pattern (for example
// "C:\DATA\*.tmf"), in columns, then a count of files and bytes.
void listDirectory(TextScreen& screen, std::string_view pathAndPattern,
                   const std::string& driveDirectory);

// Lists the files of the DOS directory (taken exactly as given, blanks and
// all) that match the pattern, as listDirectory does.
void listDirectoryOf(TextScreen& screen, std::string_view dosDirectory, std::string_view pattern,
                     const std::string& driveDirectory);

// Removes the named file; a missing file or a bad path only shows the
// interpreter's short message.
void deleteFile(TextScreen& screen, std::string_view pathAndName,
                const std::string& driveDirectory);

// Removes exactly the file at the host path, with deleteFile's messages.
void deleteHostFile(TextScreen& screen, const std::string& path);

}  // namespace tallimor
