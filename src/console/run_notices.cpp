// The end-of-run lines, kept in this process until they are taken.
#include "console/run_notices.h"

#include <algorithm>
#include <utility>

namespace tallimor {
namespace {

// Never destroyed: the lines are said by a handler that runs as the process
// exits, after the static objects made since it was registered are gone.
std::vector<std::string>& notices() {
  static auto* kept = new std::vector<std::string>;
  return *kept;
}

}  // namespace

void noteForEndOfRun(const std::string& line) {
  std::vector<std::string>& kept = notices();
  if (line.empty() || std::find(kept.begin(), kept.end(), line) != kept.end()) return;
  kept.push_back(line);
}

std::vector<std::string> takeEndOfRunNotices() { return std::exchange(notices(), {}); }

}  // namespace tallimor
