// The script device: queued keys, a virtual clock, kept frames and notes.
#include "support/script_device.h"

#include "console/failure.h"

namespace tallimor {

ScriptDevice& ScriptDevice::type(std::string_view text) {
  // The cast keeps bytes from 128 up positive: 0xE9 is queued as 233, where a signed char would
  // give -23.
  for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
  return *this;
}

ScriptDevice& ScriptDevice::key(int code) {
  keys_.push_back(code);
  return *this;
}

void ScriptDevice::present(const TextScreen& screen) { frames.push_back(screen); }

std::optional<int> ScriptDevice::waitKey(int timeoutMs, bool consume) {
  if (keys_.empty()) {
    // A negative timeout waits without end, and no key can come any more, so the run is ended.
    // Otherwise the whole timeout passes on the virtual clock: waiting 500 ms at 1000 leaves it at
    // 1500.
    if (timeoutMs < 0) throw InputExhausted{};
    clockMs_ += timeoutMs;
    return std::nullopt;
  }
  int code = keys_.front();
  // A key that is only looked at stays in front, and the next call returns it again.
  if (consume) keys_.pop_front();
  return code;
}

void ScriptDevice::playNotes(const std::vector<Note>& notes) {
  tunes.push_back(notes);
  for (const Note& note : notes) {
    clockMs_ += static_cast<std::int64_t>(note.soundMs + note.silentMs);
  }
}

bool ScriptDevice::runProgram(const std::string& path, const std::vector<std::string>&) {
  programsRun.push_back(path);
  return programsStart;
}

int ScriptDevice::printerSend(std::string_view bytes) {
  ++printerOutputs;
  // The count has already gone up, so a failure set for output 1 meets the first call.
  auto failure = printerFailures_.find(printerOutputs);
  if (failure != printerFailures_.end()) {
    // Out of paper keeps the job; any other failure loses it, as on the
    // real printer.
    if (failure->second != kOutOfPaper) printerJob.clear();
    return failure->second;
  }
  printerJob += bytes;
  return 0;
}

int ScriptDevice::printerEndJob() {
  if (printerJob.empty()) return 0;
  // The job is taken out before the failure is looked at, so a failing end loses it too.
  const std::string job = std::move(printerJob);
  printerJob.clear();
  if (printerEndJobFailure != 0) return printerEndJobFailure;
  printerJobs.push_back(job);
  return 0;
}

ScriptDevice& ScriptDevice::failPrinterOutput(int nth, int code) {
  printerFailures_[nth] = code;
  return *this;
}

std::string rowText(const TextScreen& screen, int row) {
  std::string text(screen.rowText(row));
  // In a row of blanks nothing is found; npos + 1 wraps to 0 and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool presentedAsLastLine(const std::vector<TextScreen>& frames, std::string_view text) {
  for (const TextScreen& frame : frames) {
    const int last = frame.row() - 1;
    if (last >= 1 && rowText(frame, last) == text && rowText(frame, frame.row()).empty()) {
      return true;
    }
  }
  return false;
}

std::string screenText(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += rowText(screen, row) + "\n";
  return text;
}

}  // namespace tallimor
