// The command interpreter behind runShell. It understands exactly the
// command lines the program passes: the wide directory listing, the file
// deletion and the program's own executables. It carries them out itself
// and never hands a line to a shell, so a typed path can never run anything.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/device.h"
#include "console/text_screen.h"

namespace tallimor {

struct ShellSetup {
  // Where the program itself is installed (the restart starts it from there).
  std::string programDirectory;
  // The directory the program was started in: it plays the current drive.
  std::string driveDirectory;
  // Where the help programs are installed; empty when they sit beside the
  // program.
  std::string helperDirectory{};
};

class CommandInterpreter {
 public:
  explicit CommandInterpreter(ShellSetup setup) : setup_(std::move(setup)) {}

  // Carries out one command line; its output is drawn at the cursor.
  void run(std::string_view commandLine, TextScreen& screen, Device& device);

  const ShellSetup& setup() const { return setup_; }

  // The executable that a program name of a command line stands for, or ""
  // when the name is not one of the program's own.
  static std::string executableFor(std::string_view programName);

  // The full path of the executable a program name stands for, from the
  // directory its kind is installed in, or "" for a name not the program's.
  std::string pathFor(std::string_view programName) const;

 private:
  ShellSetup setup_;
};

}  // namespace tallimor
