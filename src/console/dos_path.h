// Typed DOS-style paths and the host paths they stand for.
//
// "\" and "/" both separate. A path that begins with "\" or with a drive
// letter ("C:\DATA", "c:data") starts in the directory the program was
// started in, which plays the one current drive; a relative path starts
// there too; a path that begins with "/" is a host path and starts at the
// host's root. On the drive "." is the directory itself and ".." its
// parent, but never above the drive's directory, which is the drive's root.
// Each component is matched without regard to case when the exact name does
// not exist, so MARKS.tmf, marks.TMF and Marks.Tmf name the same document,
// as KLASSE Ü.tmf and klasse ü.TMF do.
// Typed paths are console text: the names they give the host are in UTF-8,
// the code page's characters converted.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

// The host path for a typed path. An empty path or "\" gives the drive
// directory itself. A name with a zero byte or another control character,
// or a component longer than the host allows, throws Failure{64}.
std::string hostPath(std::string_view dosPath, const std::string& driveDirectory);

// The host path for a path that must stay in the drive directory, such as
// one read from a file of the program's: as hostPath, but a leading "/" is
// the drive's root too, as a leading "\" is.
std::string hostPathOnDrive(std::string_view dosPath, const std::string& driveDirectory);

// A typed path cut before its last component: "C:\DATA\" and "*.TMF" for
// "C:\DATA\*.TMF"; the directory keeps its separator (or its drive).
struct DosPathParts {
  std::string_view directory;
  std::string_view name;
};
DosPathParts splitDosPath(std::string_view dosPath);

// True when two names in UTF-8 are the same but for the case of their
// letters, ASCII and those of the code page alike (caseFolded).
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tallimor
