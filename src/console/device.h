// What a machine gives the console: somewhere to show a frame, a keyboard,
// clocks, a speaker, a printer, and a way to run another program. The real
// terminal and the test script each implement it.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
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

  // True when a key has already come that no wait has read yet: a frame
  // shown now would be replaced at once. A key it finds is kept for the
  // next wait, as one a pause peeked at is.
  virtual bool keysPending() { return false; }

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

  // The printer. Sends bytes as part of the current print job; the first
  // bytes after the end of a job begin the next one. Returns 0 when the
  // printer took them all, else the failure code (24 timeout, 25 fault,
  // 27 out of paper, 57 I/O error, 68 unavailable). After out of paper none
  // of the bytes was printed and the job goes on, so the same bytes may be
  // sent again; after any other code the job is gone. A machine without a
  // printer answers 68.
  virtual int printerSend(std::string_view /*bytes*/) { return kDeviceUnavailable; }

  // Ends the current print job: everything sent in it is handed over to be
  // printed. Returns 0 or the failure code; does nothing when no job is open.
  virtual int printerEndJob() { return 0; }
};

}  // namespace tallimor
