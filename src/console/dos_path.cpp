// Mapping typed DOS-style paths onto the host's file system.
#include "console/dos_path.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "console/ascii.h"
#include "console/code_page.h"
#include "console/failure.h"
#include "system/directory_names.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

// True for either separator.
bool isSeparator(char c) { return c == '\\' || c == '/'; }

// True when the path starts with a drive letter and its colon.
bool hasDrive(std::string_view path) {
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

// A zero byte ends a name on the host, and control bytes are no part of a
// name a user can type; both make the name unusable.
void checkBytes(std::string_view path) {
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) throw Failure{kBadFileName};
  }
}

// Joins a directory and one component with exactly one slash.
std::string join(const std::string& directory, std::string_view component) {
  std::string joined = directory;
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined.append(component);
  return joined;
}

// True when something (a file, a directory, a link) has this exact name.
bool exists(const std::string& path) {
  struct stat info {};
  return osCalls().lstat(path.c_str(), &info) == 0;
}

// The name in the directory equal to component but for case, the first in
// byte order when several are; nothing when there is none. A directory that
// is missing, is none or may not be listed holds no name to find; one the
// disk fails to read fails with a device I/O error, as the name it could
// not read may be the very file meant (taking it for missing would make a
// new, empty file beside it).
std::optional<std::string> findIgnoringCase(const std::string& directory,
                                            std::string_view component) {
  std::vector<std::string> names;
  const int err = namesInDirectory(directory, names);
  if (err == ENOENT || err == ENOTDIR || err == EACCES || err == EPERM) return std::nullopt;
  if (err != 0) throw Failure(kDeviceIoError, err, directory);
  const std::string wanted = caseFolded(component);
  std::optional<std::string> found;
  for (std::string& name : names) {
    const bool same = name == component || caseFolded(name) == wanted;
    if (same && (!found || name < *found)) found = std::move(name);
  }
  return found;
}

// Where a path that begins with "/" starts.
enum class HostRoot { Allowed, IsTheDrive };

// The directory a path starts from, and the rest of the path after it.
std::pair<std::string, std::string_view> startOf(std::string_view dosPath,
                                                 const std::string& driveDirectory, HostRoot host) {
  if (hasDrive(dosPath))
    dosPath.remove_prefix(2);  // the one drive: any letter
  else if (host == HostRoot::Allowed && !dosPath.empty() && dosPath[0] == '/')
    return {"/", dosPath.substr(1)};
  return {driveDirectory.empty() ? std::string(".") : driveDirectory, dosPath};
}

std::string hostPathFrom(std::string_view dosPath, const std::string& driveDirectory,
                         HostRoot host) {
  checkBytes(dosPath);
  // Names are kept on the host in UTF-8; typed ones are console text.
  const std::string utf8 = utf8FromConsoleText(dosPath);
  auto [root, rest] = startOf(utf8, driveDirectory, host);
  // The drive's directory is its root: ".." there stays there, as at a real
  // drive's root. A host path climbs as the host has it.
  const bool onDrive = root != "/";
  // Each directory reached, the drive's or the host's root first, with
  // whether every name on the way there was found (below a missing
  // directory nothing can be found).
  struct Reached {
    std::string path;
    bool matching;
  };
  std::vector<Reached> climbed{{std::move(root), true}};
  while (!rest.empty()) {
    const auto end = std::find_if(rest.begin(), rest.end(), isSeparator);
    const std::string_view component = rest.substr(0, static_cast<std::size_t>(end - rest.begin()));
    rest.remove_prefix(std::min(rest.size(), component.size() + 1));
    if (component.empty() || (onDrive && component == ".")) continue;
    if (onDrive && component == "..") {
      if (climbed.size() > 1) climbed.pop_back();
      continue;
    }
    if (component.size() > NAME_MAX) throw Failure{kBadFileName};
    const Reached& here = climbed.back();
    Reached next{join(here.path, component), here.matching};
    if (next.matching && !exists(next.path)) {
      if (const auto found = findIgnoringCase(here.path, component)) {
        next.path = join(here.path, *found);
      } else {
        next.matching = false;
      }
    }
    climbed.push_back(std::move(next));
  }
  return climbed.back().path;
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || caseFolded(a) == caseFolded(b);
}

std::string hostPath(std::string_view dosPath, const std::string& driveDirectory) {
  return hostPathFrom(dosPath, driveDirectory, HostRoot::Allowed);
}

std::string hostPathOnDrive(std::string_view dosPath, const std::string& driveDirectory) {
  return hostPathFrom(dosPath, driveDirectory, HostRoot::IsTheDrive);
}

DosPathParts splitDosPath(std::string_view dosPath) {
  const std::size_t cut = dosPath.find_last_of("\\/");
  if (cut != std::string_view::npos) return {dosPath.substr(0, cut + 1), dosPath.substr(cut + 1)};
  if (hasDrive(dosPath)) return {dosPath.substr(0, 2), dosPath.substr(2)};
  return {{}, dosPath};
}

}  // namespace tallimor
