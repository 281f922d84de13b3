// The console operations. Every wait (a key, a pause, a tune, a program)
// first presents the screen model, so the device shows finished frames only.
// A frame is left out while keys typed ahead are waiting: the wait after it
// would end at once and the next frame replace it, so only the frame the
// keys leave when they stop is sent. What a frame shows does not depend on
// whether the frames before it were sent, so the screen typed ahead ends
// the same as the one typed key by key. A tune and a started program take
// time of their own, so the frame before them is always sent.
#include "console/console.h"

#include <algorithm>
#include <cstdio>

#include "console/failure.h"
#include "console/keys.h"
#include "console/number_form.h"
#include "console/shell_commands.h"
#include "console/tune.h"
#include "console/typed_item.h"

namespace tallimor {
namespace {

constexpr std::size_t kMaxLineLength = 255;

}  // namespace

Console::Console(Device& device, ShellSetup shell) : device_(device), shell_(std::move(shell)) {}

void Console::clearScreen() { screen_.clear(); }

void Console::locate(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 0 || column > kScreenColumns) {
    throw Failure(kIllegalFunctionCall);
  }
  screen_.moveTo(row, column);
}

void Console::setColor(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < -1 || background > 15) {
    throw Failure(kIllegalFunctionCall);
  }
  if (background < 0) {
    screen_.setForeground(foreground);
  } else {
    screen_.setColors(foreground, background);
  }
}

void Console::printText(std::string_view text, Ending ending) { screen_.printText(text, ending); }

void Console::printNumber(float value, Ending ending) {
  std::string item = numberText(value);
  item += ' ';
  screen_.printText(item, ending);
}

void Console::printTab(int column) {
  if (column < 1) throw Failure(kIllegalFunctionCall);
  // Columns beyond the row wrap around, as the print position does.
  screen_.tabTo((column - 1) % kScreenColumns + 1);
}

std::string Console::readLine() {
  // The typed text occupies consecutive cells from where the prompt left the
  // cursor; positions are kept as cell indexes so that a line longer than a
  // row, or one that scrolls the text area, can still be edited. A cursor on
  // row 25 types onto row 24, where all output goes.
  const long scrollsBefore = screen_.scrollCount();
  const int startRow = std::min(screen_.row(), kTextRows);
  const int startIndex =
      (startRow - 1) * kScreenColumns + screen_.column() - 1 + (screen_.columnsLeft() == 0 ? 1 : 0);
  auto indexNow = [&](std::size_t length) {
    return startIndex - static_cast<int>(screen_.scrollCount() - scrollsBefore) * kScreenColumns +
           static_cast<int>(length);
  };
  auto moveToIndex = [&](int index) {
    if (index < 0) index = 0;
    screen_.moveTo(index / kScreenColumns + 1, index % kScreenColumns + 1);
  };

  std::string line;
  for (;;) {
    present();
    std::optional<int> key = device_.waitKey(-1, true);
    if (!key) continue;
    if (*key == kKeyEnter || *key == '\n') {
      screen_.lineEnd();
      return line;
    }
    if (*key == kKeyBackspace || *key == 127) {
      if (line.empty()) continue;
      line.pop_back();
      int index = indexNow(line.size());
      moveToIndex(index);
      screen_.putChar(' ');
      moveToIndex(index);
    } else if (*key == kKeyEsc) {
      // Esc wipes the whole line, as on the old console.
      while (!line.empty()) {
        line.pop_back();
        int index = indexNow(line.size());
        moveToIndex(index);
        screen_.putChar(' ');
        moveToIndex(index);
      }
    } else if (*key >= 32 && *key <= 255 && *key != 127) {
      if (line.size() >= kMaxLineLength) {
        device_.beep();
        continue;
      }
      line += static_cast<char>(*key);
      screen_.putChar(static_cast<std::uint8_t>(*key));
    }
    // Control characters and keys without a character do nothing here.
  }
}

template <typename Parse>
auto Console::inputItem(std::string_view prompt, bool questionMark, Parse parse) {
  for (;;) {
    std::string shown(prompt);
    if (questionMark) shown += "? ";
    screen_.printText(shown, Ending::None);
    auto result = parse(readLine());
    if (result.verdict == ItemVerdict::Ok) return result.value;
    screen_.lineEnd();
    if (result.verdict == ItemVerdict::Overflow) {
      screen_.writeRaw("Overflow");
      screen_.lineEnd();
    }
    screen_.writeRaw("Redo from start");
    screen_.lineEnd();
  }
}

std::string Console::inputLine(std::string_view prompt, bool questionMark) {
  return inputItem(prompt, questionMark, [](const std::string& line) { return textItem(line); });
}

float Console::inputNumber(std::string_view prompt, bool questionMark) {
  return inputItem(prompt, questionMark, [](const std::string& line) { return singleItem(line); });
}

std::int16_t Console::inputInteger(std::string_view prompt, bool questionMark) {
  return inputItem(prompt, questionMark, [](const std::string& line) { return integerItem(line); });
}

std::int32_t Console::inputLong(std::string_view prompt, bool questionMark) {
  return inputItem(prompt, questionMark, [](const std::string& line) { return longItem(line); });
}

std::string Console::readKey() {
  for (;;) {
    present();
    std::optional<int> key = device_.waitKey(-1, true);
    if (!key) continue;
    if (*key >= kKeyExtended) {
      return std::string{'\0', static_cast<char>(*key - kKeyExtended)};
    }
    return std::string(1, static_cast<char>(*key));
  }
}

void Console::pause(double seconds) {
  if (seconds <= 0) return;
  present();
  const std::int64_t deadline =
      device_.monotonicMs() + static_cast<std::int64_t>(seconds * timeScale_ * 1000);
  for (;;) {
    std::int64_t left = deadline - device_.monotonicMs();
    if (left <= 0) return;
    if (device_.waitKey(static_cast<int>(left), false)) return;
  }
}

void Console::setTimeScale(double factor) {
  if (factor > 0 && factor <= 1) timeScale_ = factor;
}

void Console::present() {
  if (device_.keysPending()) return;
  sendFrame();
}

void Console::sendFrame() {
  if (beforeFrame_) beforeFrame_();
  device_.present(screen_);
}

void Console::playTune(std::string_view music) {
  std::vector<Note> notes = parseTune(music);
  for (Note& note : notes) {
    note.soundMs *= timeScale_;
    note.silentMs *= timeScale_;
  }
  sendFrame();
  device_.playNotes(notes);
}

void Console::runShell(std::string_view commandLine) {
  // Without a look for keys first: a program started here reads the keys
  // typed ahead for it from the terminal itself.
  sendFrame();
  shell_.run(commandLine, screen_, device_);
}

void Console::listFiles(std::string_view dosDirectory, std::string_view pattern) {
  present();
  listDirectoryOf(screen_, dosDirectory, pattern, shell_.setup().driveDirectory);
}

void Console::deleteFile(const std::string& hostPath) {
  present();
  deleteHostFile(screen_, hostPath);
}

void Console::sendToPrinter(const std::string& bytes) {
  // A tab to where the position already is sends nothing, so it cannot fail.
  if (bytes.empty()) return;
  for (;;) {
    const int code = device_.printerSend(bytes);
    if (code == 0) return;
    if (!printerRetry_ || !printerRetry_(code)) throw PrinterFailure(code);
  }
}

void Console::printerText(std::string_view text, Ending ending) {
  PrinterLine after = printer_;
  sendToPrinter(after.print(text, ending));
  printer_ = after;
}

void Console::printerNumber(float value, Ending ending) {
  std::string item = numberText(value);
  item += ' ';
  printerText(item, ending);
}

void Console::printerTab(int column) {
  if (column < 1) throw Failure(kIllegalFunctionCall);
  PrinterLine after = printer_;
  sendToPrinter(after.tab((column - 1) % kPrinterColumns + 1));
  printer_ = after;
}

void Console::printerEndJob() {
  const int code = device_.printerEndJob();
  if (code != 0) throw PrinterFailure(code);
}

std::string Console::dateText() {
  std::tm now = device_.localTime();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", (now.tm_mon + 1) % 100, now.tm_mday % 100,
                (now.tm_year + 1900) % 10000);
  return text;
}

std::string Console::timeText() {
  std::tm now = device_.localTime();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm_hour % 100, now.tm_min % 100,
                now.tm_sec % 100);
  return text;
}

}  // namespace tallimor
