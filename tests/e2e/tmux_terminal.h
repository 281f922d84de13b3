// A real terminal for the end-to-end tests: a private tmux server with one
// 80x25 window, run in a fresh temporary directory. The program is started
// inside its pane, keys are typed into it and the screen is read back the
// way a person would see it. Everything goes away with the object.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallimor::e2e {

// One cell of the pane as tmux shows it: the character and its colours.
// A colour is a palette index: 0 to 7 and 8 to 15 for the basic colours,
// higher for the 256-colour cube; -1 is the terminal's default.
struct PaneCell {
  std::string ch;
  int fg = -1;
  int bg = -1;
};

// The rows of the pane, split into cells with their colours.
using PaneCells = std::vector<std::vector<PaneCell>>;

// The output and exit status of a command run to its end.
struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs a program (looked up on PATH) with the arguments and waits for it;
// its standard output and error are both collected.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment = {});

// True when a tmux program can be run at all.
bool tmuxAvailable();

// Splits a capture made with escape sequences into cells with colours.
PaneCells parseColouredCapture(std::string_view capture);

class TmuxTerminal {
 public:
  // Makes the working directory; the server starts with start().
  TmuxTerminal();
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  // The working directory of the pane, made fresh for this terminal.
  const std::string& directory() const { return directory_; }
  // Starts the private server whose only window, 80x25, runs the shell
  // command in the working directory.
  void start(const std::string& shellCommand);
  // The factor the program's pauses and tunes run at in this terminal: short
  // by default, so a test waits for no tune; a test that must see what a
  // pause shows sets "1", the program's own timings, before start().
  void setTimeScale(std::string factor) { timeScale_ = std::move(factor); }
  // Writes a file into the working directory.
  void writeFile(const std::string& name, const std::string& text, bool executable = false) const;

  // Types the text exactly as it stands, character by character.
  void type(const std::string& text);
  // Presses keys by their tmux names ("Enter", "Escape", "C-z", "F1").
  void press(const std::vector<std::string>& keys);
  // Sends raw bytes, given as two hex digits each.
  void sendBytes(const std::vector<std::string>& hexBytes);
  // Makes the window this size, as a person dragging its corner would.
  void resize(int columns, int rows);

  // From now on keeps every byte the program writes to the pane.
  void recordOutput();
  // The bytes kept since recordOutput(), once none has come for a while.
  std::string recordedOutput();

  // The visible screen, one string per row, trailing blanks dropped.
  std::vector<std::string> rows();
  // The visible screen with the colour of every cell, blanks included.
  PaneCells cells();
  // The value of a tmux format for the pane, e.g. "#{alternate_on}".
  std::string format(const std::string& text);
  // Closes the terminal under whatever runs in it (the server goes, the pane
  // hangs up) and waits until every process started in the pane has ended.
  void close();

  // Polls the screen until the test holds or the deadline passes; on
  // failure the message carries what the screen showed last.
  ::testing::AssertionResult waitFor(
      const std::string& what, const std::function<bool(const std::vector<std::string>&)>& test,
      int timeoutMs = 15000);
  // Waits until the text is on the screen somewhere.
  ::testing::AssertionResult waitForText(const std::string& text, int timeoutMs = 15000);
  // Waits until the row (1 = top) reads exactly the text.
  ::testing::AssertionResult waitForRow(int row, const std::string& text, int timeoutMs = 15000);

 private:
  // Runs one tmux command against this terminal's server.
  CommandResult tmux(std::vector<std::string> args);

  std::string directory_;
  std::string socket_;
  std::string timeScale_ = "0.1";
};

// The screen as one block of text, for failure messages.
std::string screenText(const std::vector<std::string>& rows);

// True when some row contains the text.
bool showsText(const std::vector<std::string>& rows, std::string_view text);

}  // namespace tallimor::e2e
