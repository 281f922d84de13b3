// Keys typed ahead over a slow line: the data scanning's page key pressed
// for every page of a long list at once, through a terminal that takes the
// output at 9600 baud (960 bytes a second), against the same last page
// reached alone, in the same run. Only the last page is ever seen; the time
// until it stands on the terminal shows what the pages before it cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "main_screen.h"

namespace {

using tallimor::bench::Clock;
using tallimor::bench::PtySession;
using tallimor::bench::reachMainScreen;
using tallimor::bench::ScratchDirectory;
using tallimor::bench::typeValuesAtOnce;

constexpr int kPages = 50;
constexpr int kBytesPerSecond = 960;
constexpr int kQuietMs = 100;
constexpr int kTimeoutMs = 120000;
const std::string kEndLine = "The  End";

// Starts a program with a list of the pages' values and opens the scanning
// at its first page; false when a screen did not appear.
bool firstPage(PtySession& session) {
  if (!reachMainScreen(session) || !typeValuesAtOnce(session, 1, kPages * 20)) return false;
  session.send("scan\r");
  session.waitQuiet(kQuietMs, kTimeoutMs);
  session.send("a");
  return session.waitQuiet(kQuietMs, kTimeoutMs);
}

// Throttles the terminal, types the page keys at once and gives the
// seconds until the end line has arrived (negative when it never did).
double throttledPages(PtySession& session, int keys) {
  session.throttle(kBytesPerSecond);
  const std::size_t from = session.size();
  const Clock::time_point sent = Clock::now();
  session.send(std::string(static_cast<std::size_t>(keys), ' '));
  Clock::time_point shown;
  if (!session.waitFor(kEndLine, from, kTimeoutMs, &shown)) return -1;
  return std::chrono::duration<double>(shown - sent).count();
}

void BM_TypedAheadPagesAgainstLastPage(benchmark::State& state) {
  double ahead = 0;
  double alone = 0;
  std::size_t aheadBytes = 0;
  std::size_t aloneBytes = 0;
  for (auto _ : state) {
    ScratchDirectory aheadDirectory;
    ScratchDirectory aloneDirectory;
    PtySession typedAhead(tallimor::bench::programUnderTest(), aheadDirectory.path());
    PtySession lastAlone(tallimor::bench::programUnderTest(), aloneDirectory.path());
    if (!firstPage(typedAhead) || !firstPage(lastAlone)) {
      state.SkipWithError("the scanning did not open");
      return;
    }
    // The last page alone: every page before it reached at full speed.
    lastAlone.send(std::string(kPages - 2, ' '));
    lastAlone.waitQuiet(kQuietMs, kTimeoutMs);
    std::size_t before = lastAlone.size();
    const double aloneSeconds = throttledPages(lastAlone, 1);
    lastAlone.waitQuiet(kQuietMs, kTimeoutMs);
    aloneBytes += lastAlone.size() - before;
    before = typedAhead.size();
    const double aheadSeconds = throttledPages(typedAhead, kPages - 1);
    typedAhead.waitQuiet(kQuietMs, kTimeoutMs);
    aheadBytes += typedAhead.size() - before;
    if (aloneSeconds < 0 || aheadSeconds < 0) {
      state.SkipWithError("the end line never reached the terminal");
      return;
    }
    alone += aloneSeconds;
    ahead += aheadSeconds;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["typed_ahead_s"] = ahead / runs;
  state.counters["last_page_alone_s"] = alone / runs;
  state.counters["typed_ahead_bytes"] = static_cast<double>(aheadBytes) / runs;
  state.counters["last_page_alone_bytes"] = static_cast<double>(aloneBytes) / runs;
  state.counters["ratio"] = ahead / alone;
}
BENCHMARK(BM_TypedAheadPagesAgainstLastPage)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
