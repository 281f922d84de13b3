// The script device: queued keys, a virtual clock, kept frames and notes.
#include "support/script_device.h"

#include "console/failure.h"

namespace tallimor {

ScriptDevice& ScriptDevice::type(std::string_view text) {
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
    if (timeoutMs < 0) throw InputExhausted{};
    clockMs_ += timeoutMs;
    return std::nullopt;
  }
  int code = keys_.front();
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

std::string rowText(const TextScreen& screen, int row) {
  std::string text(screen.rowText(row));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screenText(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += rowText(screen, row) + "\n";
  return text;
}

}  // namespace tallimor
