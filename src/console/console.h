// The console: every operation the screens use to reach the user and the
// machine, under the names the screens call them by. It owns the screen
// model and talks to the machine only through a Device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/command_interpreter.h"
#include "console/device.h"
#include "console/random_unit.h"
#include "console/text_screen.h"

namespace tallimor {

class Console {
 public:
  explicit Console(Device& device, ShellSetup shell = {});

  // Where the program's executables are and the directory it started in,
  // which plays the current drive for typed paths.
  const ShellSetup& shellSetup() const { return shell_.setup(); }
  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }

  // Screen output.
  void clearScreen();
  // Moves the cursor; column 0 keeps the current column.
  void locate(int row, int column = 0);
  // Sets the colours; a background of -1 keeps the current one.
  void setColor(int foreground, int background = -1);
  void printText(std::string_view text, Ending ending = Ending::LineEnd);
  // Prints the number form followed by one blank, by the fit rule.
  void printNumber(float value, Ending ending = Ending::None);
  void printTab(int column);
  int cursorRow() const { return screen_.row(); }
  int cursorColumn() const { return screen_.column(); }

  // Typed input of one item; bad lines are asked again with
  // "Redo from start", numbers beyond the target's range with "Overflow".
  std::string inputLine(std::string_view prompt, bool questionMark);
  float inputNumber(std::string_view prompt, bool questionMark);
  std::int16_t inputInteger(std::string_view prompt, bool questionMark);
  std::int32_t inputLong(std::string_view prompt, bool questionMark);

  // One key without echo: a one-byte text, or a zero byte and a scan code
  // for keys without a character.
  std::string readKey();
  // Waits the seconds or until a key is pressed; the key stays unread.
  void pause(double seconds);

  // Devices.
  void playTune(std::string_view music);
  void runShell(std::string_view commandLine);
  std::string dateText();
  std::string timeText();
  float randomUnit() { return random_.next(); }

 private:
  // Reads one edited line of at most 255 characters, with echo.
  std::string readLine();
  // Prompts and reads lines until parse accepts one.
  template <typename Parse>
  auto inputItem(std::string_view prompt, bool questionMark, Parse parse);

  Device& device_;
  TextScreen screen_;
  CommandInterpreter shell_;
  RandomUnit random_;
};

}  // namespace tallimor
