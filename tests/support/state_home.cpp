// Linked into every test program: the program's diagnostic log, and
// anything else kept in the user's state directory, goes to a temporary
// directory of the test process's own, never to the home of whoever runs
// the tests. Programs the tests start inherit it.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateStateHome {
 public:
  // Points XDG_STATE_HOME at a fresh directory before any test runs.
  PrivateStateHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallimor-state-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    setenv("XDG_STATE_HOME", path_.c_str(), 1);
  }
  // Removes the directory with whatever the tests left in it; a child a
  // test forked that ends through exit() leaves it to the test process.
  ~PrivateStateHome() {
    if (getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateStateHome(const PrivateStateHome&) = delete;
  PrivateStateHome& operator=(const PrivateStateHome&) = delete;

 private:
  std::string path_;
  pid_t owner_ = getpid();
};

const PrivateStateHome stateHome;

}  // namespace
