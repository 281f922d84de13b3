// fork, kill, waitpid, setpgid, mmap and execv.
#include "system/process_calls.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/process_ties.h"

namespace tallimor {

pid_t splitProcess() { return fork(); }

pid_t thisProcess() { return getpid(); }

pid_t parentProcess() { return getppid(); }

bool signalProcess(pid_t process, int signal) { return kill(process, signal) == 0; }

void raiseSignal(int signal) { raise(signal); }

void stopThisProcess() { kill(getpid(), SIGSTOP); }

pid_t childChange(pid_t child, int& status, bool reportStops) {
  // An ended child is reaped by the call that reports it, so asking again for that number fails
  // with ECHILD.
  return waitpid(child, &status, WNOHANG | (reportStops ? WUNTRACED : 0));
}

void endWithParent(pid_t parent, int signal) noexcept {
  signalOnParentDeath(signal);
  // Checked after the signal is asked for, since a parent that died before the request sends none.
  // _exit skips the exit handlers and stream buffers copied from the parent.
  if (getppid() != parent) _exit(127);
}

void leadOwnProcessGroup() noexcept { setpgid(0, 0); }

void* sharedMemory(std::size_t size) {
  void* page = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, which is not null; a size of 0 fails too.
  return page == MAP_FAILED ? nullptr : page;
}

void replaceProcess(const std::string& path) {
  std::string argument = path;
  char* const argv[] = {argument.data(), nullptr};
  execv(path.c_str(), argv);
}

}  // namespace tallimor
