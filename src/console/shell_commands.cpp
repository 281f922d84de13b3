// The interpreter's "dir ... /w" and "del ..." done directly on the file
// system, with the interpreter's short messages. Every line is written with
// writeRaw and ended with lineEnd, so a long listing scrolls the text area
// like any other output and no line is longer than 79 characters.
#include "console/shell_commands.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/ascii.h"
#include "console/code_page.h"
#include "console/dos_path.h"
#include "console/failure.h"
#include "system/directory_stream.h"
#include "system/os_calls.h"

namespace tallimor {
namespace {

constexpr int kListColumns = 5;
constexpr std::size_t kColumnWidth = 16;
constexpr std::size_t kLongestShownName = kScreenColumns - 1;

constexpr std::string_view kPathNotFoundText = "Path not found";
constexpr std::string_view kFileNotFoundText = "File not found";
constexpr std::string_view kInvalidPathText = "Invalid path";
constexpr std::string_view kAccessDeniedText = "Access denied";

struct Listed {
  std::string name;  // in the code page
  std::uintmax_t bytes;
};

// True when the name matches the pattern, "*" standing for any run of
// characters and "?" for one, letters compared without regard to case.
bool matchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starAt = std::string_view::npos;
  std::size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || consoleSmall(pattern[p]) == consoleSmall(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The text without the blanks at its end.
std::string_view withoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Starts a fresh row unless the cursor already stands at the start of one.
void startRow(TextScreen& screen) {
  if (screen.column() != 1) screen.lineEnd();
}

// Writes one line of the interpreter's output and ends it.
void writeLine(TextScreen& screen, std::string_view text) {
  screen.writeRaw(text);
  screen.lineEnd();
}

// A name as the screen can show it: control bytes become "?", and a name
// too long for one row is cut.
std::string shownName(std::string_view name) {
  std::string shown(name.substr(0, kLongestShownName));
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return shown;
}

// A count with a comma between each group of three digits.
std::string withCommas(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

// The text right-aligned in a field of the width.
std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The regular files of the directory whose names match the pattern, in
// name order; errno is left set when the directory cannot be read. The
// host's names are in UTF-8, the pattern and the names listed in the code
// page.
std::optional<std::vector<Listed>> matchingFiles(const std::string& directory,
                                                 std::string_view pattern) {
  DirectoryStream dir(osCalls().opendir(directory.c_str()));
  if (!dir) return std::nullopt;
  std::vector<Listed> files;
  while (const dirent* entry = osCalls().readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    std::string shown = consoleTextFromUtf8(name);
    if (!matchesPattern(shown, pattern)) continue;
    struct stat info {};
    const std::string full = directory + "/" + std::string(name);
    if (osCalls().stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    files.push_back({std::move(shown), static_cast<std::uintmax_t>(info.st_size)});
  }
  // Without regard to the case of the code page's letters, in byte order as
  // the names in the code page sort; names that differ in case alone in
  // plain byte order.
  const auto foldedBefore = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(consoleSmall(x)) <
             static_cast<unsigned char>(consoleSmall(y));
    });
  };
  std::sort(files.begin(), files.end(), [&](const Listed& a, const Listed& b) {
    if (foldedBefore(a.name, b.name)) return true;
    return !foldedBefore(b.name, a.name) && a.name < b.name;
  });
  return files;
}

// The names in rows of five 16-column fields; a longer name takes as many
// fields as it needs and starts a new row when they are not left.
void writeNameColumns(TextScreen& screen, const std::vector<Listed>& files) {
  std::string row;
  std::size_t fieldsUsed = 0;
  for (const Listed& file : files) {
    const std::string name = shownName(file.name);
    const std::size_t fields = std::min<std::size_t>(name.size() / kColumnWidth + 1, kListColumns);
    if (fieldsUsed + fields > kListColumns) {
      writeLine(screen, withoutTrailingBlanks(row));
      row.clear();
      fieldsUsed = 0;
    }
    row += name;
    fieldsUsed += fields;
    row.resize(fieldsUsed * kColumnWidth, ' ');
  }
  if (!row.empty()) writeLine(screen, withoutTrailingBlanks(row));
}

}  // namespace

void listDirectory(TextScreen& screen, std::string_view pathAndPattern,
                   const std::string& driveDirectory) {
  const DosPathParts parts = splitDosPath(trimBlanks(pathAndPattern));
  listDirectoryOf(screen, parts.directory, parts.name, driveDirectory);
}

void listDirectoryOf(TextScreen& screen, std::string_view dosDirectory,
                     std::string_view namePattern, const std::string& driveDirectory) {
  const std::string_view pattern = namePattern.empty() ? std::string_view("*") : namePattern;
  screen.lineEnd();  // the interpreter's output begins on a fresh line

  std::string directory;
  try {
    directory = hostPath(dosDirectory, driveDirectory);
  } catch (const Failure&) {
    writeLine(screen, kInvalidPathText);
    return;
  }
  const auto files = matchingFiles(directory, pattern);
  if (!files) {
    writeLine(screen, (errno == EACCES || errno == EPERM) ? kAccessDeniedText : kPathNotFoundText);
    return;
  }

  const std::string heading = " Directory of " + std::string(dosDirectory);
  writeLine(screen, std::string_view(heading).substr(0, kLongestShownName));
  screen.lineEnd();
  if (files->empty()) {
    writeLine(screen, kFileNotFoundText);
    return;
  }
  writeNameColumns(screen, *files);
  std::uintmax_t bytes = 0;
  for (const Listed& file : *files) bytes += file.bytes;
  writeLine(screen, rightAligned(std::to_string(files->size()), 9) + " file(s)" +
                        rightAligned(withCommas(bytes), 13) + " bytes");
}

void deleteFile(TextScreen& screen, std::string_view pathAndName,
                const std::string& driveDirectory) {
  std::string path;
  try {
    path = hostPath(trimBlanks(pathAndName), driveDirectory);
  } catch (const Failure&) {
    startRow(screen);
    writeLine(screen, kInvalidPathText);
    return;
  }
  deleteHostFile(screen, path);
}

void deleteHostFile(TextScreen& screen, const std::string& path) {
  // Wildcards are taken as part of the name: only the one named file goes.
  if (osCalls().unlink(path.c_str()) == 0) return;
  const int err = errno;
  std::string_view message = kAccessDeniedText;
  if (err == ENOTDIR) {
    message = kPathNotFoundText;
  } else if (err == ENOENT) {
    const std::string parent = path.substr(0, path.find_last_of('/') + 1);
    struct stat info {};
    const bool parentThere = osCalls().stat(parent.empty() ? "." : parent.c_str(), &info) == 0;
    message = parentThere ? kFileNotFoundText : kPathNotFoundText;
  }
  startRow(screen);
  writeLine(screen, message);
}

}  // namespace tallimor
