// Starting a program and waiting for it.
#include "terminal/program_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "system/close_on_exec_pipe.h"
#include "system/interrupted_retry.h"

namespace tallimor {

pid_t startProgram(const std::vector<std::string>& args, ProgramLookup lookup,
                   const std::function<void()>& prepare) {
  if (args.empty()) return -1;
  // Built before the fork: the child only calls what is safe after one.
  std::vector<std::string> strings = args;
  std::vector<char*> argv;
  argv.reserve(strings.size() + 1);
  for (std::string& arg : strings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int report[2];
  if (closeOnExecPipe(report) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    if (prepare) prepare();
    if (lookup == ProgramLookup::SearchPath) {
      execvp(argv[0], argv.data());
    } else {
      execv(argv[0], argv.data());
    }
    const int error = errno;
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    return -1;
  }
  // The report pipe closes on a successful exec; a failed one writes errno.
  int error = 0;
  const ssize_t got = retryInterrupted([&] { return read(report[0], &error, sizeof error); });
  close(report[0]);
  if (got != 0) {
    waitForChild(child);
    errno = error;
    return -1;
  }
  return child;
}

int waitForChild(pid_t child, const std::function<void()>& onInterrupt) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 0;
    if (onInterrupt) onInterrupt();
  }
  return status;
}

}  // namespace tallimor
