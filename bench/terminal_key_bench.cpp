// CPU per typed key and the time from a key to its echo on the terminal:
// the real program at its main prompt (twenty values listed above it)
// beside a trivial curses echo program, both in 80x25 pseudo-terminals of
// the same run, typed in turns so both see the same machine load. Keys are
// a digit, then Backspace, each typed once the terminal has gone quiet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "main_screen.h"

namespace {

using tallimor::bench::Clock;
using tallimor::bench::cpuNanoseconds;
using tallimor::bench::PtySession;
using tallimor::bench::reachMainScreen;
using tallimor::bench::ScratchDirectory;
using tallimor::bench::typeValuesAtOnce;

const std::string kTrivialEcho = TALLIMOR_BUILD_DIR "/trivial_echo";
constexpr int kQuietMs = 30;
constexpr int kTimeoutMs = 5000;
constexpr int kKeysPerRound = 20;

struct Typing {
  std::int64_t cpuNs = 0;
  std::int64_t keys = 0;
  std::vector<double> latenciesMs;  // of the digits' echoes
};

// Types a round of keys and adds the CPU they cost and each digit's echo
// latency to the figures.
void typeRound(PtySession& session, Typing& typing) {
  const std::int64_t cpuBefore = cpuNanoseconds(session.pid());
  for (int i = 0; i < kKeysPerRound; ++i) {
    const bool digit = i % 2 == 0;
    const std::string key = digit ? std::string(1, static_cast<char>('1' + (i / 2) % 9)) : "\x7f";
    const std::size_t from = session.size();
    const Clock::time_point sent = Clock::now();
    session.send(key);
    Clock::time_point echoed;
    if (digit && session.waitFor(key, from, kTimeoutMs, &echoed)) {
      typing.latenciesMs.push_back(
          std::chrono::duration<double, std::milli>(echoed - sent).count());
    }
    session.waitQuiet(kQuietMs, kTimeoutMs);
  }
  typing.cpuNs += cpuNanoseconds(session.pid()) - cpuBefore;
  typing.keys += kKeysPerRound;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TypedKeyAgainstTrivialEcho(benchmark::State& state) {
  ScratchDirectory programDirectory;
  ScratchDirectory echoDirectory;
  PtySession program(tallimor::bench::programUnderTest(), programDirectory.path());
  PtySession echo(kTrivialEcho, echoDirectory.path());
  if (!reachMainScreen(program) || !typeValuesAtOnce(program, 11, 20)) {
    state.SkipWithError("the program did not reach its main prompt");
    return;
  }
  if (!echo.running() || !echo.waitFor("program ready", 0, 10000, nullptr)) {
    state.SkipWithError("the echo program did not start");
    return;
  }
  echo.waitQuiet(kQuietMs, kTimeoutMs);

  Typing programTyping;
  Typing echoTyping;
  for (auto _ : state) {
    typeRound(echo, echoTyping);
    typeRound(program, programTyping);
  }
  if (programTyping.latenciesMs.size() * 2 != static_cast<std::size_t>(programTyping.keys) ||
      echoTyping.latenciesMs.size() * 2 != static_cast<std::size_t>(echoTyping.keys)) {
    state.SkipWithError("an echo never reached the terminal");
    return;
  }
  const double programCpu =
      static_cast<double>(programTyping.cpuNs) / 1000.0 / static_cast<double>(programTyping.keys);
  const double echoCpu =
      static_cast<double>(echoTyping.cpuNs) / 1000.0 / static_cast<double>(echoTyping.keys);
  const double programLatency = median(programTyping.latenciesMs);
  const double echoLatency = median(echoTyping.latenciesMs);
  state.counters["cpu_us_per_key"] = programCpu;
  state.counters["echo_cpu_us_per_key"] = echoCpu;
  state.counters["cpu_ratio"] = programCpu / echoCpu;
  state.counters["latency_median_ms"] = programLatency;
  state.counters["echo_latency_median_ms"] = echoLatency;
  state.counters["latency_ratio"] = programLatency / echoLatency;
}
BENCHMARK(BM_TypedKeyAgainstTrivialEcho)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
