// Command lines understood by the interpreter, and how each is carried out.
#include "console/command_interpreter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "console/ascii.h"
#include "console/shell_commands.h"

namespace tallimor {
namespace {

// Splits a command line at its first blank and carries it out. Listing and deleting go to
// functions that work on the drive directory and write to the screen; any other word is looked up
// in a fixed table of program names, and the device is asked to run the path built from it. A word
// outside the table never reaches the device, and ends in the same message as a program the device
// could not run.
constexpr std::string_view kBadCommand = "Bad command or file name";
// The program's own executable; the other names stand for its help programs.
constexpr std::string_view kProgramExecutable = "tallimor";

// Drops a trailing "/w" switch (any case) from a listing's argument.
std::string_view withoutWideSwitch(std::string_view argument) {
  // Trimmed before the test so that blanks after the switch do not hide it, and again afterwards:
  // "*.TMF /w " gives "*.TMF".
  argument = trimBlanks(argument);
  if (argument.size() >= 2 && argument[argument.size() - 2] == '/' &&
      (argument.back() == 'w' || argument.back() == 'W')) {
    argument.remove_suffix(2);
  }
  return trimBlanks(argument);
}

}  // namespace

std::string CommandInterpreter::executableFor(std::string_view programName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kPrograms{{
      {"TM15_H", "tallimor-help"},
      {"RNK_HELP", "tallimor-entry-help"},
      {"TM15", kProgramExecutable},
  }};
  std::string name = upperCase(programName);
  // "tm15.exe" is found as TM15, while a bare ".EXE" is left whole.
  if (name.size() > 4 && name.ends_with(".EXE")) name.resize(name.size() - 4);
  for (const auto& [dosName, executable] : kPrograms) {
    if (name == dosName) return std::string(executable);
  }
  return "";
}

std::string CommandInterpreter::pathFor(std::string_view programName) const {
  const std::string executable = executableFor(programName);
  if (executable.empty()) return "";
  const bool helper = executable != kProgramExecutable;
  std::string path =
      helper && !setup_.helperDirectory.empty() ? setup_.helperDirectory : setup_.programDirectory;
  // An empty directory gets no slash, which would otherwise point the name at the root directory.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + executable;
}

void CommandInterpreter::run(std::string_view commandLine, TextScreen& screen, Device& device) {
  std::string_view line = trimBlanks(commandLine);
  std::size_t blank = line.find_first_of(" \t");
  std::string_view word = line.substr(0, blank);
  // Without a blank the position is npos, and npos + 1 wraps to 0: a plain DIR would get itself as
  // its argument.
  std::string_view argument = blank == std::string_view::npos ? "" : line.substr(blank + 1);
  std::string command = upperCase(word);

  if (command == "DIR") {
    listDirectory(screen, withoutWideSwitch(argument), setup_.driveDirectory);
    return;
  }
  if (command == "DEL" || command == "ERASE") {
    deleteFile(screen, trimBlanks(argument), setup_.driveDirectory);
    return;
  }
  std::string path = pathFor(word);
  // The typed argument is not handed on. An empty line has no path and falls through to the
  // message.
  if (!path.empty() && device.runProgram(path, {})) return;
  if (screen.column() != 1) screen.lineEnd();
  screen.writeRaw(kBadCommand);
  screen.lineEnd();
}

}  // namespace tallimor
