// The console: every operation the screens use to reach the user and the
// machine, under the names the screens call them by. It owns the screen
// model and talks to the machine only through a Device.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "console/command_interpreter.h"
#include "console/device.h"
#include "console/printer_line.h"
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
  // Shortens every pause and every tune by the factor, which lies above 0
  // and at most 1: the tests' way to run timed screens quickly. The
  // program's own timings (factor 1) hold unless a test asks.
  void setTimeScale(double factor);

  // Hands the screen model to the device, unless keys typed ahead are
  // already waiting (then the frame is left out). Every wait calls it; a
  // screen calls it itself to have a text seen before work that takes a
  // while.
  void present();

  // Devices.
  void playTune(std::string_view music);
  void runShell(std::string_view commandLine);
  // The interpreter's listing and deletion for a path the caller has already
  // taken apart or resolved: used exactly as given, never read again out of
  // a command line, where blanks and quotes would change what it names.
  void listFiles(std::string_view dosDirectory, std::string_view pattern);
  void deleteFile(const std::string& hostPath);
  std::string dateText();
  std::string timeText();
  float randomUnit() { return random_.next(); }

  // The printer: the same printing rules as the screen on a line of its own
  // (width 80, lines ended by CR LF). Each call is one printer output; the
  // position moves on only once the printer has taken it.
  void printerText(std::string_view text, Ending ending = Ending::LineEnd);
  void printerNumber(float value, Ending ending = Ending::None);
  void printerTab(int column);
  int printerColumn() const { return printer_.column(); }
  // Ends the print job, so that what was sent in it gets printed.
  void printerEndJob();

  // Decides, when a printer output fails with the code, whether to send the
  // same output once more (true) or to fail with the code (false). Without
  // one every printer failure fails at once.
  using PrinterRetry = std::function<bool(int code)>;
  void setPrinterRetry(PrinterRetry retry) { printerRetry_ = std::move(retry); }

  // Work that must be done before the user sees a frame (making the list it
  // shows last); it runs each time a frame is handed to the device, and not
  // for a frame left out.
  using BeforeFrame = std::function<void()>;
  void setBeforeFrame(BeforeFrame beforeFrame) { beforeFrame_ = std::move(beforeFrame); }

 private:
  // The one place a frame leaves the console: the work before it, then the
  // device.
  void sendFrame();
  // Sends one printer output, offering each failure to the retry decision.
  void sendToPrinter(const std::string& bytes);

  // Reads one edited line of at most 255 characters, with echo.
  std::string readLine();
  // Prompts and reads lines until parse accepts one.
  template <typename Parse>
  auto inputItem(std::string_view prompt, bool questionMark, Parse parse);

  Device& device_;
  TextScreen screen_;
  CommandInterpreter shell_;
  RandomUnit random_;
  PrinterLine printer_;
  PrinterRetry printerRetry_;
  BeforeFrame beforeFrame_;
  double timeScale_ = 1;
};

}  // namespace tallimor
