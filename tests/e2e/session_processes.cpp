// The session's processes: /proc on Linux, the leader alone elsewhere.
#include "e2e/session_processes.h"

#include <signal.h>

#ifdef __linux__
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#endif

namespace tallimor::e2e {

bool sessionAlive(pid_t session) {
#ifdef __linux__
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name: state, parent, group, session.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    pid_t group = 0;
    pid_t member = 0;
    fields >> state >> parent >> group >> member;
    if (member == session && state != "Z") return true;
  }
  return false;
#else
  return kill(session, 0) == 0;
#endif
}

}  // namespace tallimor::e2e
