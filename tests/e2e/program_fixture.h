// The fixture of the end-to-end tests: the real program in its own tmux
// terminal, started either through a small script that reports how it ended
// or from an interactive shell, and the screens every test walks through.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/tmux_terminal.h"

namespace tallimor::e2e {

inline const std::string kProgram = TALLIMOR_BUILD_DIR "/tallimor";

// Rows of the main screen that no typing may disturb.
inline const std::string kMainTitleRow =
    " ------------------------------ Tallimor 1.5 ------------------------------";
inline const std::string kDashRule = " " + std::string(79, '-');
inline const std::string kEqualsRule = " " + std::string(79, '=');
inline const std::string kPromptRow = " Input Data/Command :";

// What the run script prints before the program and after it has ended.
inline const std::string kBeforeMark = "Before Tallimor";
inline const std::string kEndedMark = "Tallimor ended:";

// The colours of the program's palette as the terminal may show them: the
// basic colour (8-colour terminals) or the nearest of the 256-colour cube.
enum class Shade { Black, Green, Red, Yellow, LightGrey };

// True when the palette index is a way of showing the shade.
inline bool isShade(int index, Shade shade) {
  switch (shade) {
    case Shade::Black:
      return index == 0 || index == 16;
    case Shade::Green:
      return index == 2 || index == 34;
    case Shade::Red:
      return index == 1 || index == 124;
    case Shade::Yellow:
      return index == 3 || index == 11 || index == 227;
    case Shade::LightGrey:
      return index == 7 || index == 248;
  }
  return false;
}

// The pane's text with rows the terminal wrapped joined again, so a long
// line reads as one.
inline std::string unwrapped(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    text += row;
    if (row.size() < 80) text += '\n';
  }
  return text;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmuxAvailable())
        << "tmux is not installed. The end-to-end tests run the program in a real terminal "
           "emulator, tmux; scripts/install-deps installs it, and CI must run that first.";
    terminal = std::make_unique<TmuxTerminal>();
  }

  // Starts the program from a script that prints a mark first, keeps the
  // terminal settings, and after the program's end reports its exit status
  // and whether the settings came back unchanged. Ctrl-C and Ctrl-\ reach
  // the program with their default actions: the script only catches them.
  // The shell runs `before` first (a cd, variables for the program).
  void startProgram(const std::string& before = "") {
    terminal->writeFile("run.sh",
                        "trap : INT QUIT\n"
                        "echo '" +
                            kBeforeMark +
                            "'\n"
                            "before=$(stty -g)\n"
                            "\"$1\"\n"
                            "status=$?\n"
                            "after=$(stty -g)\n"
                            "if [ \"$before\" = \"$after\" ]; then kept=yes; else kept=no; fi\n"
                            "echo \"" +
                            kEndedMark +
                            " status $status, settings kept $kept\"\n"
                            "exec sleep 600\n");
    terminal->start(before + "sh '" + terminal->directory() + "/run.sh' '" + kProgram + "'");
  }

  // Starts an interactive shell, with the prompt "PROMPT$ ", in the pane.
  void startShell() {
    terminal->start("PS1='PROMPT$ ' exec bash --norc --noprofile -i");
    ASSERT_TRUE(terminal->waitForText("PROMPT$"));
  }

  // Waits for the start menu, presses "1" and waits for the main screen.
  void reachMainScreen() {
    ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
    terminal->type("1");
    ASSERT_TRUE(terminal->waitFor("the main screen", [](const std::vector<std::string>& rows) {
      return rows.size() >= 18 && rows[1] == kMainTitleRow && rows[17] == kPromptRow;
    }));
  }

  // Saves the list through File menu "3" under the name, with an empty path:
  // the directory the program was started in.
  void saveInStartDirectory(const std::string& name) {
    enterLine("file");
    ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
    terminal->type("3");
    ASSERT_TRUE(terminal->waitForText(" File Path: ?"));
    enterLine("");
    ASSERT_TRUE(terminal->waitForText(" File name: ?"));
    enterLine(name);
    ASSERT_TRUE(terminal->waitForText(" Save ready ."));
  }

  // Types a line at a prompt and presses Enter.
  void enterLine(const std::string& text) {
    if (!text.empty()) terminal->type(text);
    terminal->press({"Enter"});
  }

  // The rows of the main screen that must stay as they are.
  std::vector<std::string> fixedRows() {
    std::vector<std::string> rows = terminal->rows();
    std::vector<std::string> fixed;
    for (int row : {2, 17, 19, 21, 22, 23}) {
      fixed.push_back(static_cast<std::size_t>(row) <= rows.size() ? rows[row - 1] : "");
    }
    return fixed;
  }

  std::unique_ptr<TmuxTerminal> terminal;
};

// The characters of count cells of a row, from the cell at index from.
inline std::string cellText(const std::vector<PaneCell>& row, std::size_t from, std::size_t count) {
  std::string text;
  for (std::size_t i = from; i < row.size() && i < from + count; ++i) text += row[i].ch;
  return text;
}

}  // namespace tallimor::e2e
