// What a key and an idle minute cost the system, against a trivial curses
// echo program in the same run: the system calls per echoed key (counted by
// strace, in the process that draws on the terminal), and the times the
// process wakes while nobody types (its context switches over an idle
// stretch, scaled to a minute).
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "main_screen.h"

namespace {

using tallimor::bench::childrenOf;
using tallimor::bench::epochSeconds;
using tallimor::bench::PtySession;
using tallimor::bench::reachMainScreen;
using tallimor::bench::ScratchDirectory;
using tallimor::bench::typeValuesAtOnce;

const std::string kTrivialEcho = TALLIMOR_BUILD_DIR "/trivial_echo";
constexpr int kQuietMs = 30;
constexpr int kTimeoutMs = 10000;
constexpr int kKeys = 40;
constexpr int kIdleSeconds = 10;

// Types digits and Backspaces in turns, each once the terminal is quiet.
void typeKeys(PtySession& session) {
  for (int i = 0; i < kKeys; ++i) {
    session.send(i % 2 == 0 ? std::string(1, static_cast<char>('1' + (i / 2) % 9)) : "\x7f");
    session.waitQuiet(kQuietMs, kTimeoutMs);
  }
}

struct TraceCount {
  std::size_t calls = 0;   // by the process that drew on the terminal
  std::size_t others = 0;  // by every other process of the program
};

// Counts the system calls strace saw between the moments (lines "PID
// SECONDS.MICROS name(...)"); a call strace split in two counts once.
TraceCount countCalls(const std::string& traceFile, double from, double to) {
  std::map<int, std::size_t> calls;
  int drawer = -1;
  std::ifstream trace(traceFile);
  for (std::string line; std::getline(trace, line);) {
    int pid = 0;
    double seconds = 0;
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%d %lf %n", &pid, &seconds, &consumed) < 2) continue;
    const std::string_view call = std::string_view(line).substr(static_cast<std::size_t>(consumed));
    if (call.starts_with("---") || call.starts_with("+++") || call.starts_with("<...")) continue;
    if (seconds < from || seconds > to) continue;
    ++calls[pid];
    if (call.starts_with("write(") && call.find("</dev/pts/") != std::string_view::npos) {
      drawer = pid;
    }
  }
  TraceCount count;
  for (const auto& [pid, n] : calls) (pid == drawer ? count.calls : count.others) += n;
  return count;
}

// Starts the command under strace, brings it to where keys are echoed,
// types the keys and counts the calls they caused.
TraceCount tracedTyping(const std::string& program, bool tallimor, bool* reached) {
  ScratchDirectory directory;
  const std::string traceFile = directory.path() + "/calls.trace";
  double from = 0;
  double to = 0;
  {
    PtySession session({"strace", "-f", "-ttt", "-y", "-o", traceFile, program}, directory.path());
    *reached = tallimor ? reachMainScreen(session) && typeValuesAtOnce(session, 11, 20)
                        : session.waitFor("program ready", 0, kTimeoutMs, nullptr);
    if (!*reached) return {};
    session.waitQuiet(200, kTimeoutMs);
    from = epochSeconds();
    typeKeys(session);
    to = epochSeconds();
  }
  return countCalls(traceFile, from, to);
}

void BM_SystemCallsPerEchoedKey(benchmark::State& state) {
  double program = 0;
  double others = 0;
  double echo = 0;
  for (auto _ : state) {
    bool programReached = false;
    bool echoReached = false;
    const TraceCount p = tracedTyping(tallimor::bench::programUnderTest(), true, &programReached);
    const TraceCount e = tracedTyping(kTrivialEcho, false, &echoReached);
    if (!programReached || !echoReached || p.calls == 0 || e.calls == 0) {
      state.SkipWithError("a program did not start under strace");
      return;
    }
    program += static_cast<double>(p.calls) / kKeys;
    others += static_cast<double>(p.others) / kKeys;
    echo += static_cast<double>(e.calls) / kKeys;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["calls_per_key"] = program / runs;
  state.counters["other_processes_calls_per_key"] = others / runs;
  state.counters["echo_calls_per_key"] = echo / runs;
  state.counters["ratio"] = program / echo;
}
BENCHMARK(BM_SystemCallsPerEchoedKey)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The context switches of the process's threads so far.
long long contextSwitches(pid_t pid) {
  long long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) return 0;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(tasks + "/" + entry->d_name + "/status");
    for (std::string line; std::getline(status, line);) {
      long long n = 0;
      if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %lld", &n) == 1 ||
          std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %lld", &n) == 1) {
        total += n;
      }
    }
  }
  closedir(directory);
  return total;
}

// The process that draws: the program's only child (its supervisor is the
// process started), or the process itself when it has none.
pid_t drawingProcess(pid_t started) {
  const std::vector<pid_t> children = childrenOf(started);
  return children.size() == 1 ? children.front() : started;
}

// The wake-ups per minute of the drawing process and of its parent while
// nobody types.
std::pair<double, double> idleWakeUps(PtySession& session) {
  const pid_t drawer = drawingProcess(session.pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long long drawerBefore = contextSwitches(drawer);
  const long long parentBefore = drawer == session.pid() ? 0 : contextSwitches(session.pid());
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  const long long drawerAfter = contextSwitches(drawer);
  const long long parentAfter = drawer == session.pid() ? 0 : contextSwitches(session.pid());
  constexpr double kPerMinute = 60.0 / kIdleSeconds;
  return {static_cast<double>(drawerAfter - drawerBefore) * kPerMinute,
          static_cast<double>(parentAfter - parentBefore) * kPerMinute};
}

void BM_IdleWakeUpsPerMinute(benchmark::State& state) {
  ScratchDirectory programDirectory;
  ScratchDirectory echoDirectory;
  PtySession program(tallimor::bench::programUnderTest(), programDirectory.path());
  PtySession echo(kTrivialEcho, echoDirectory.path());
  if (!reachMainScreen(program) || !typeValuesAtOnce(program, 11, 20) ||
      !echo.waitFor("program ready", 0, kTimeoutMs, nullptr)) {
    state.SkipWithError("a program did not reach its prompt");
    return;
  }
  std::pair<double, double> programWakeUps;
  std::pair<double, double> echoWakeUps;
  for (auto _ : state) {
    programWakeUps = idleWakeUps(program);
    echoWakeUps = idleWakeUps(echo);
  }
  state.counters["wakeups_per_minute"] = programWakeUps.first;
  state.counters["supervisor_wakeups_per_minute"] = programWakeUps.second;
  state.counters["echo_wakeups_per_minute"] = echoWakeUps.first;
}
BENCHMARK(BM_IdleWakeUpsPerMinute)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
