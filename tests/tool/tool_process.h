// The built tallimor-tool run as a process: arguments, an optional file for
// standard input and extra environment, with its exit status, standard
// output and standard error caught in files of a temporary directory.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tallimor::testing {

inline const std::string kToolProgram = TALLIMOR_BUILD_DIR "/tallimor-tool";

struct ToolResult {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
  long peakMemoryKb = 0;  // the most memory the run held at once
};

// Runs the command with the arguments; stdinPath empty reads /dev/null,
// stdoutPath empty catches the output (otherwise out stays empty); environment entries are
// "NAME=value" and replace any of the same name (COLUMNS is removed unless given).
inline ToolResult runToolProcess(const std::vector<std::string>& args,
                                 const std::vector<std::string>& environment = {},
                                 const std::string& stdinPath = "",
                                 const std::string& stdoutPath = "") {
  TempDir capture;
  const std::string outPath = stdoutPath.empty() ? capture.file("out") : stdoutPath;
  const std::string errPath = capture.file("err");

  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = name == "COLUMNS";
    for (const std::string& extra : environment) replaced |= extra.starts_with(name + "=");
    if (!replaced) env.push_back(text);
  }
  env.insert(env.end(), environment.begin(), environment.end());

  std::vector<char*> argv{const_cast<char*>(kToolProgram.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, kToolProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ToolResult result;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << kToolProgram << " (is tallimor-tool built?)";
    return result;
  }
  int status = 0;
  struct rusage usage {};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peakMemoryKb = usage.ru_maxrss;
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (stdoutPath.empty()) {
    const Bytes out = fileBytes(outPath);
    result.out.assign(out.begin(), out.end());
  }
  const Bytes err = fileBytes(errPath);
  result.err.assign(err.begin(), err.end());
  return result;
}

}  // namespace tallimor::testing
