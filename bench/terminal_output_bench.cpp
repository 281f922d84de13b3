// Bytes the real program writes to an 80x25 terminal for each value typed
// at the main prompt, against a full repaint (Ctrl-L) of the same frame in
// the same run. Each pass is the echo of the typed keys and the redraw
// after Enter; a frame counts as done when the output has been quiet for a
// while.
#include <benchmark/benchmark.h>

#include <string>

#include "pty_session.h"

namespace {

using tallimor::bench::PtySession;
using tallimor::bench::ScratchDirectory;

const std::string kProgram = TALLIMOR_BUILD_DIR "/tallimor";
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

void BM_TerminalBytesPerTypedValue(benchmark::State& state) {
  ScratchDirectory directory;
  PtySession session(kProgram, directory.path());
  if (!session.running() || !session.waitFor(" 3.Exit", 0, 10000, nullptr)) {
    state.SkipWithError("the start menu did not appear");
    return;
  }
  session.waitQuiet(kQuietMs, kFrameTimeoutMs);
  const std::size_t menuEnd = session.size();
  session.send("1");
  if (!session.waitFor("Input Data/Command", menuEnd, 10000, nullptr)) {
    state.SkipWithError("the main screen did not appear");
    return;
  }
  session.waitQuiet(kQuietMs, kFrameTimeoutMs);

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

}  // namespace
