// A device for tests: keys come from a script, time is virtual (a pause or a
// tune costs no real time), and frames, notes, started programs and printer
// bytes are kept for the test to look at; a printer failure can be injected
// at any printer output. When a key is needed and none is left, the run
// ends with InputExhausted, so a test reads "these keys, then look".
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/keys.h"

namespace tallimor {

class ScriptDevice : public Device {
 public:
  // Queues every byte of the text as a key.
  ScriptDevice& type(std::string_view text);
  // Queues the text and Enter.
  ScriptDevice& line(std::string_view text) { return type(text).key(kKeyEnter); }
  ScriptDevice& key(int code);

  void present(const TextScreen& screen) override;
  std::optional<int> waitKey(int timeoutMs, bool consume) override;
  // Whether keys are queued, when they count as typed ahead.
  bool keysPending() override { return keysTypedAhead && !keys_.empty(); }
  std::int64_t monotonicMs() override { return clockMs_; }
  std::tm localTime() override { return localTime_; }
  void beep() override { ++beeps; }
  void playNotes(const std::vector<Note>& notes) override;
  bool runProgram(const std::string& path, const std::vector<std::string>& args) override;
  int printerSend(std::string_view bytes) override;
  int printerEndJob() override;

  // Makes printer output number nth (counted from 1 over the whole run,
  // failed outputs included) fail with the code instead of printing.
  ScriptDevice& failPrinterOutput(int nth, int code);

  // The last frame presented.
  const TextScreen& lastFrame() const { return frames.back(); }
  std::size_t keysLeft() const { return keys_.size(); }

  std::vector<TextScreen> frames;
  std::vector<std::vector<Note>> tunes;
  std::vector<std::string> programsRun;
  bool programsStart = true;  // false: every program fails to start
  // true: the queued keys are all typed ahead, so the console leaves out
  // the frames they would replace; false: each key comes once the frame
  // before it was seen.
  bool keysTypedAhead = false;
  int beeps = 0;
  // The bytes of each ended print job, and of the job still open.
  std::vector<std::string> printerJobs;
  std::string printerJob;
  int printerOutputs = 0;
  // Not 0: the end of every job fails with this code, and the job is lost.
  int printerEndJobFailure = 0;

 private:
  std::deque<int> keys_;
  std::int64_t clockMs_ = 0;
  std::tm localTime_{};
  std::map<int, int> printerFailures_;
};

// The screen's rows 1 to 25 as text, trailing blanks dropped, one per line.
std::string screenText(const TextScreen& screen);
// One row, trailing blanks dropped.
std::string rowText(const TextScreen& screen, int row);
// Whether some frame came with the text as the last line printed: on the row
// above the cursor, nothing printed after it.
bool presentedAsLastLine(const std::vector<TextScreen>& frames, std::string_view text);

}  // namespace tallimor
