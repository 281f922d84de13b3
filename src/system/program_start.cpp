// Starting a program and waiting for it.
#include "system/program_start.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "system/close_on_exec_pipe.h"
#include "system/interrupted_retry.h"

namespace tallimor {

namespace {

// This process's environment with the entries in place of those of their
// names.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    const bool replaced = std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
      return e.size() > name.size() && e.compare(0, name.size(), name) == 0 &&
             e[name.size()] == '=';
    });
    if (!replaced) result.emplace_back(text);
  }
  result.insert(result.end(), entries.begin(), entries.end());
  return result;
}

// Pointers to the strings, ended by a null pointer, as exec takes them.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

pid_t startProgram(const std::vector<std::string>& args, ProgramLookup lookup,
                   const std::function<void()>& prepare,
                   const std::vector<std::string>& environment) {
  if (args.empty()) return -1;
  // Built before the fork: the child only calls what is safe after one.
  std::vector<std::string> strings = args;
  std::vector<char*> argv = pointersTo(strings);
  std::vector<std::string> variables;
  std::vector<char*> envp;
  if (!environment.empty()) {
    variables = environmentWith(environment);
    envp = pointersTo(variables);
  }

  int report[2];
  if (closeOnExecPipe(report) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    if (prepare) prepare();
    // Setting the pointer is all the child does to its environment; the
    // search of the path and the exec read it from there.
    if (!envp.empty()) environ = envp.data();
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
