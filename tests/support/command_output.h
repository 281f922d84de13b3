// The standard output of a shell command line, for the tests that read a
// drawn file back through another program (pdftotext, pdfinfo).
#pragma once

#include <cstdio>
#include <string>

namespace tallimor::testing {

// The standard output of the command line, or "" when it fails.
inline std::string commandOutput(const std::string& line) {
  std::string out;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  return pclose(pipe) == 0 ? out : "";
}

}  // namespace tallimor::testing
