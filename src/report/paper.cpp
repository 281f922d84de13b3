// Reading the machine's paper size.
#include "report/paper.h"

#include <cstdlib>
#include <fstream>

namespace tallimor {
namespace {

// The first word of the first line that is neither blank nor a comment.
std::string firstName(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    return line.substr(start, line.find_first_of(" \t\r", start) - start);
  }
  return "";
}

}  // namespace

Paper paperNamed(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "letter" ? kLetter : kA4;
}

Paper systemPaper() {
  if (const char* size = std::getenv("PAPERSIZE"); size != nullptr && *size != '\0') {
    return paperNamed(size);
  }
  const char* conf = std::getenv("PAPERCONF");
  std::ifstream in(conf != nullptr && *conf != '\0' ? conf : "/etc/papersize");
  return paperNamed(firstName(in));
}

}  // namespace tallimor
