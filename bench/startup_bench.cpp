// Time from starting the program in an 80x25 pseudo-terminal to its start
// menu on the terminal, beside the same time for a trivial curses program
// (one line, then a key) measured the same way in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "pty_session.h"

namespace {

using tallimor::bench::Clock;
using tallimor::bench::PtySession;
using tallimor::bench::ScratchDirectory;

const std::string kProgram = tallimor::bench::programUnderTest();
const std::string kTrivialProgram = TALLIMOR_BUILD_DIR "/trivial_curses";
constexpr int kStartTimeoutMs = 10000;

// Milliseconds from the start of the program until the text reached the
// terminal; negative when it never did.
double millisecondsUntil(const std::string& program, const std::string& text) {
  ScratchDirectory directory;
  PtySession session(program, directory.path());
  Clock::time_point shown;
  if (!session.running() || !session.waitFor(text, 0, kStartTimeoutMs, &shown)) return -1;
  return std::chrono::duration<double, std::milli>(shown - session.startedAt()).count();
}

void BM_StartupToStartMenuAgainstTrivialCurses(benchmark::State& state) {
  double program = 0;
  double trivial = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    // The two alternate, so both see the same machine load.
    const double trivialMs = millisecondsUntil(kTrivialProgram, "program ready");
    // The menu is drawn in one frame; its last choice closes the list.
    const double programMs = millisecondsUntil(kProgram, "3.Exit");
    if (trivialMs < 0 || programMs < 0) {
      state.SkipWithError("a program did not draw its first screen");
      return;
    }
    state.SetIterationTime(programMs / 1000.0);
    program += programMs;
    trivial += trivialMs;
    ++runs;
  }
  state.counters["tallimor_ms"] = program / static_cast<double>(runs);
  state.counters["trivial_curses_ms"] = trivial / static_cast<double>(runs);
  state.counters["ratio"] = program / trivial;
}
BENCHMARK(BM_StartupToStartMenuAgainstTrivialCurses)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
