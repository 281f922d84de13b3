// The real machine: the controlling terminal through ncursesw, the sound
// system, the printer, and programs run with the terminal handed to them.
//
// Frames are rendered only when the console is about to wait, and ncurses
// sends only the cells that changed since the last frame. The 80x25 screen
// sits in the top-left corner of a larger terminal; a terminal smaller than
// 80x24 shows a notice until it is made larger. The terminal is restored on
// every way out: a normal end, Ctrl-Z (and fg), a fatal signal.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/device.h"
#include "printing/print_spooler.h"
#include "sound/sound_player.h"
#include "terminal/frame_output.h"

namespace tallimor {

class TerminalDevice : public Device {
 public:
  TerminalDevice();
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  void present(const TextScreen& screen) override;
  std::optional<int> waitKey(int timeoutMs, bool consume) override;
  // True when a key has come that is not read yet: it is taken from the
  // terminal and kept for the next wait.
  bool keysPending() override;
  std::int64_t monotonicMs() override;
  std::tm localTime() override;
  void beep() override;
  void playNotes(const std::vector<Note>& notes) override;
  bool runProgram(const std::string& path, const std::vector<std::string>& args) override;
  int printerSend(std::string_view bytes) override;
  int printerEndJob() override;

  // Gives the terminal back as it was found; safe to call more than once.
  void shutdown();

 private:
  bool fitsScreen() const;
  // Hands the frame's changed cells to ncurses and sends the update.
  void draw();
  // Hands one cell of the 80x25 screen to ncurses.
  void handCell(int row, int column, const Cell& cell);
  void drawTooSmallNotice();
  short colourPair(int fg, int bg);
  // What a wait on the terminal found.
  enum class Input { None, Bytes, LastBytes, Woken };
  // Waits up to waitMs (negative: without limit) for bytes from the
  // terminal or a signal's wake.
  Input awaitInput(int waitMs);
  // The next thing ncurses reads (a byte, a key code, a resize), or ERR
  // when the wait ended without one.
  int nextInput(int waitMs);
  // Reads one key from the terminal, handling resizes; nullopt on timeout.
  std::optional<int> readTerminalKey(int timeoutMs);
  // Reads the rest of an escape sequence ncurses did not know, after its
  // Esc, and gives it from its introducer ('[' or 'O') on.
  std::string readUnknownSequence(int introducer);
  // Reads the rest of a UTF-8 character after its lead byte and gives its
  // byte of console text, or kKeyUnknown.
  int decodeUtf8(int lead);

  // Made before ncurses starts, which writes to it.
  FrameOutput output_;
  // ncurses may hold input it has read but not given yet (a byte put back,
  // the rest of a sequence, a resize), which no wait on the terminal sees.
  bool ncursesHolds_ = false;
  // Reads that failed in a row although the terminal said bytes were there.
  int unreadableBytes_ = 0;
  std::unique_ptr<TextScreen> shown_;  // the last frame presented
  std::optional<int> peeked_;
  // The cells ncurses holds, as last handed over; all of them are handed
  // again after ncurses' own screen was cleared.
  std::array<Cell, std::size_t{kScreenRows} * kScreenColumns> handed_{};
  bool handAll_ = true;
  // The colour pair of each foreground (with the blink bit) and background;
  // -1 where none is made yet.
  std::array<short, std::size_t{32} * 16> pairs_{};
  short nextPair_ = 1;
  SoundPlayer sound_;
  // The printer, as TALLIMOR_PRINTER names it (the spooler by default).
  PrintSpooler printer_{printerDestinationFromEnvironment()};
  int colours_ = 0;
  bool utf8_ = true;
  bool active_ = false;
};

}  // namespace tallimor
