// Linked into every test program: the program's first argument noted before
// any test runs, as the programs' main does first, so that code that finds
// the programs beside its own (the pdf: printer's, the tool's report) finds
// them the same way in a build without the kernel's own answer. It is read
// back from Linux's record of the command line.
#include <fstream>
#include <string>

#include "system/own_executable.h"

namespace {

const bool noted = [] {
  std::ifstream commandLine("/proc/self/cmdline", std::ios::binary);
  std::string first;
  std::getline(commandLine, first, '\0');
  tallimor::noteFirstArgument(first.c_str());
  return true;
}();

}  // namespace
