// What a machine gives the console: somewhere to show a frame, a keyboard,
// clocks, a speaker, and a way to run another program. The real terminal
// and the test script each implement it.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "console/note.h"
#include "console/text_screen.h"

namespace tallimor {

class Device {
 public:
  virtual ~Device() = default;

  // Shows the screen model. The console calls it only when it is about to
  // wait, so a device may present nothing in between.
  virtual void present(const TextScreen& screen) = 0;

  // Waits up to timeoutMs (negative: without limit) for a key. With consume
  // false the key stays queued for the next call. nullopt on timeout.
  virtual std::optional<int> waitKey(int timeoutMs, bool consume) = 0;

  // Milliseconds on a clock that never goes back.
  virtual std::int64_t monotonicMs() = 0;

  // The local date and time.
  virtual std::tm localTime() = 0;

  // A short warning sound (a refused key).
  virtual void beep() = 0;

  // Plays the notes and returns when they have finished.
  virtual void playNotes(const std::vector<Note>& notes) = 0;

  // Runs a program with the terminal handed to it and waits for its end.
  // False when it could not be started.
  virtual bool runProgram(const std::string& path, const std::vector<std::string>& args) = 0;
};

}  // namespace tallimor
