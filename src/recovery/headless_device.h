// A device for the crash handling when no terminal is left (a hang-up, a
// request to stop): the screen goes nowhere, pauses cost no time (the clock
// runs on by what was waited), and a key is never coming. The date is the
// machine's, or a time it is given (when the list was last shown).
#pragma once

#include "console/device.h"

namespace tallimor {

class HeadlessDevice : public Device {
 public:
  HeadlessDevice() = default;
  // The date and time are those of the moment, in seconds since the epoch.
  explicit HeadlessDevice(std::int64_t shownTime) : shownTime_(shownTime) {}
  void present(const TextScreen&) override {}
  // A timed wait ends at once; a wait for a key ends the run.
  std::optional<int> waitKey(int timeoutMs, bool consume) override;
  std::int64_t monotonicMs() override { return clockMs_; }
  std::tm localTime() override;
  void beep() override {}
  void playNotes(const std::vector<Note>&) override {}
  bool runProgram(const std::string&, const std::vector<std::string>&) override { return false; }

 private:
  std::int64_t clockMs_ = 0;
  std::optional<std::int64_t> shownTime_;
};

}  // namespace tallimor
