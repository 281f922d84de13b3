// What the real program sends an 80x25 terminal: the bytes for each value
// typed at the main prompt and for each page of the data scanning, against
// a full repaint (Ctrl-L) of the same frame in the same run, and how many
// write() calls each presented frame takes (counted by strace). Each pass
// is the echo of the typed keys and the redraw after Enter; a frame counts
// as done when the output has been quiet for a while.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "main_screen.h"

namespace {

using tallimor::bench::Clock;
using tallimor::bench::epochSeconds;
using tallimor::bench::PtySession;
using tallimor::bench::reachMainScreen;
using tallimor::bench::ScratchDirectory;
using tallimor::bench::typeValuesAtOnce;

const std::string kProgram = tallimor::bench::programUnderTest();
constexpr int kQuietMs = 50;
constexpr int kFrameTimeoutMs = 5000;
constexpr int kValuesBefore = 20;

struct PassBytes {
  std::size_t echo = 0;
  std::size_t redraw = 0;
};

// Types a value key by key, each key waited for like a person would, then
// Enter; the bytes each part made the program write.
PassBytes typeValue(PtySession& session, int value) {
  PassBytes bytes;
  const std::size_t start = session.size();
  for (char key : std::to_string(value)) {
    session.send(std::string(1, key));
    session.waitQuiet(kQuietMs, kFrameTimeoutMs);
  }
  const std::size_t typed = session.size();
  session.send("\r");
  session.waitQuiet(kQuietMs, kFrameTimeoutMs);
  bytes.echo = typed - start;
  bytes.redraw = session.size() - typed;
  return bytes;
}

// The bytes of a full repaint of the frame on the terminal.
std::size_t fullRepaint(PtySession& session) {
  const std::size_t start = session.size();
  session.send("\x0c");
  session.waitQuiet(kQuietMs, kFrameTimeoutMs);
  return session.size() - start;
}

// Sends the key and gives the bytes of the frame it brought.
std::size_t frameBytes(PtySession& session, std::string_view key) {
  const std::size_t start = session.size();
  session.send(key);
  session.waitQuiet(kQuietMs, kFrameTimeoutMs);
  return session.size() - start;
}

void BM_TerminalBytesPerTypedValue(benchmark::State& state) {
  ScratchDirectory directory;
  PtySession session(kProgram, directory.path());
  if (!reachMainScreen(session)) {
    state.SkipWithError("the main screen did not appear");
    return;
  }

  // A list longer than the window, so every value shifts the window.
  int value = 11;
  for (int i = 0; i < kValuesBefore; ++i) typeValue(session, value++);
  const std::size_t repaintBefore = fullRepaint(session);

  std::size_t echo = 0;
  std::size_t redraw = 0;
  std::int64_t passes = 0;
  for (auto _ : state) {
    PassBytes bytes = typeValue(session, value++);
    echo += bytes.echo;
    redraw += bytes.redraw;
    ++passes;
  }
  const std::size_t repaintAfter = fullRepaint(session);
  if (session.outputFrom(0).find(std::to_string(value - 1)) == std::string::npos) {
    state.SkipWithError("the last value never reached the terminal");
    return;
  }

  const double perPass = static_cast<double>(echo + redraw) / static_cast<double>(passes);
  const double repaint = static_cast<double>(repaintBefore + repaintAfter) / 2.0;
  state.counters["bytes_per_pass"] = perPass;
  state.counters["echo_bytes_per_pass"] = static_cast<double>(echo) / static_cast<double>(passes);
  state.counters["redraw_bytes_per_pass"] =
      static_cast<double>(redraw) / static_cast<double>(passes);
  state.counters["full_repaint_bytes"] = repaint;
  state.counters["ratio"] = perPass / repaint;
}
BENCHMARK(BM_TerminalBytesPerTypedValue)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int kScannedValues = 100;  // five pages of twenty

// Scans the whole list page by page; the bytes of each page after the
// first (the first replaces the main screen, the others a page like them).
std::vector<std::size_t> scanPages(PtySession& session) {
  std::vector<std::size_t> pages;
  frameBytes(session, "scan\r");
  frameBytes(session, "a");
  for (int page = 2; page <= kScannedValues / 20; ++page) pages.push_back(frameBytes(session, " "));
  // The end line's key, back to the main screen.
  frameBytes(session, " ");
  return pages;
}

void BM_TerminalBytesPerScanningPage(benchmark::State& state) {
  ScratchDirectory directory;
  PtySession session(kProgram, directory.path());
  if (!reachMainScreen(session) || !typeValuesAtOnce(session, 1, kScannedValues)) {
    state.SkipWithError("the list was not typed");
    return;
  }
  std::size_t bytes = 0;
  std::size_t pages = 0;
  std::size_t repaint = 0;
  for (auto _ : state) {
    for (std::size_t page : scanPages(session)) {
      bytes += page;
      ++pages;
    }
  }
  // A full repaint of a scanning page, for scale.
  frameBytes(session, "scan\r");
  frameBytes(session, "a");
  repaint = fullRepaint(session);
  const double perPage = static_cast<double>(bytes) / static_cast<double>(pages);
  state.counters["bytes_per_page"] = perPage;
  state.counters["full_repaint_bytes"] = static_cast<double>(repaint);
  state.counters["ratio"] = perPage / static_cast<double>(repaint);
}
BENCHMARK(BM_TerminalBytesPerScanningPage)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The moments strace saw a write() to a terminal, from its trace file
// (lines "PID SECONDS.MICROS write(FD</dev/pts/N>, ...").
std::vector<double> terminalWrites(const std::string& traceFile) {
  std::vector<double> moments;
  std::ifstream trace(traceFile);
  for (std::string line; std::getline(trace, line);) {
    int pid = 0;
    double seconds = 0;
    int fd = 0;
    char path[64] = {};
    if (std::sscanf(line.c_str(), "%d %lf write(%d<%63[^>]>", &pid, &seconds, &fd, path) == 4 &&
        std::string_view(path).starts_with("/dev/pts/")) {
      moments.push_back(seconds);
    }
  }
  return moments;
}

void BM_TerminalWritesPerFrame(benchmark::State& state) {
  ScratchDirectory directory;
  const std::string traceFile = directory.path() + "/writes.trace";
  std::vector<double> frameStarts;
  {
    PtySession session(
        {"strace", "-f", "-ttt", "-y", "-e", "trace=write", "-o", traceFile, kProgram},
        directory.path());
    if (!reachMainScreen(session) || !typeValuesAtOnce(session, 1, kScannedValues)) {
      state.SkipWithError("the program did not start under strace");
      return;
    }
    // Each key presents one frame: typed keys, Enter, and scanning pages.
    const auto frame = [&](std::string_view key) {
      frameStarts.push_back(epochSeconds());
      frameBytes(session, key);
    };
    for (auto _ : state) {
      for (char key : std::string("123\r")) frame(std::string_view(&key, 1));
      for (char key : std::string("scan\ra")) frame(std::string_view(&key, 1));
      for (int page = 2; page <= kScannedValues / 20 + 1; ++page) frame(" ");
    }
    frameStarts.push_back(epochSeconds());
    session.waitQuiet(200, kFrameTimeoutMs);
  }
  const std::vector<double> writes = terminalWrites(traceFile);
  std::size_t counted = 0;
  std::size_t most = 0;
  std::size_t framesWritten = 0;
  for (std::size_t i = 0; i + 1 < frameStarts.size(); ++i) {
    std::size_t inFrame = 0;
    for (double at : writes) inFrame += at >= frameStarts[i] && at < frameStarts[i + 1] ? 1 : 0;
    counted += inFrame;
    most = std::max(most, inFrame);
    framesWritten += inFrame > 0 ? 1 : 0;
  }
  if (framesWritten == 0) {
    state.SkipWithError("strace saw no write to the terminal");
    return;
  }
  state.counters["writes_per_frame"] =
      static_cast<double>(counted) / static_cast<double>(framesWritten);
  state.counters["most_writes_in_a_frame"] = static_cast<double>(most);
  state.counters["frames"] = static_cast<double>(framesWritten);
}
BENCHMARK(BM_TerminalWritesPerFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
