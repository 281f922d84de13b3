// Input no user should send, sent to the main prompt of the real program:
// a pasted line far past the longest one, control characters, a letter
// above 127, escape sequences no key has, function keys. The program must live
// through all of it with its screen intact and still take values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using HostileInputE2eTest = ProgramTest;

TEST_F(HostileInputE2eTest, MainScreenSurvivesJunkAndStillTakesValues) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  const std::vector<std::string> fixed = fixedRows();
  ASSERT_EQ(fixed.front(), kMainTitleRow);

  // A pasted line of 400 digits: the line takes 255 of them, which wrap
  // over the rules below the prompt; its value does not fit a single.
  std::string pasted;
  for (int i = 0; i < 40; ++i) pasted += "1234567890";
  enterLine(pasted);
  ASSERT_TRUE(terminal->waitForRow(20, " Over flow ! Data is error >3.402823E + 38 ."));
  EXPECT_EQ(fixedRows(), fixed) << screenText(terminal->rows());
  EXPECT_EQ(terminal->rows()[4], "") << "nothing is stored";

  // Control characters, Ctrl-C and Ctrl-\ among them, type nothing: the
  // line stays empty.
  terminal->press({"C-a", "C-b", "C-c", "C-\\", "C-d", "Tab", "C-g", "C-k", "C-o", "C-u", "C-w",
                   "C-x", "C-y", "Enter"});
  ASSERT_TRUE(terminal->waitForRow(20, " No number ."));
  EXPECT_EQ(fixedRows(), fixed) << screenText(terminal->rows());

  // A letter above 127, an escape sequence of no key, a lone prefix of
  // one, function and movement keys: only the letter is typed.
  terminal->type("\xc3\xa9");
  terminal->sendBytes({"1b", "5b", "39", "39", "7e"});
  terminal->sendBytes({"1b", "5b", "31", "3b", "39", "39", "5a"});
  terminal->press({"F1", "F5", "F10", "F12", "Up", "Home", "PageDown", "IC", "DC"});
  enterLine("");
  ASSERT_TRUE(terminal->waitForRow(20, " Error data or command !!!"));
  EXPECT_EQ(fixedRows(), fixed) << screenText(terminal->rows());

  // Bytes that are not UTF-8 each cost one key; the keys behind them in the
  // same burst still arrive.
  terminal->sendBytes({"c3", "28", "37", "ff", "38"});
  ASSERT_TRUE(terminal->waitForRow(18, " Input Data/Command : (78"));
  enterLine("");
  ASSERT_TRUE(terminal->waitForRow(20, " Error data or command !!!"));

  // An overlong form, or a surrogate, spells no letter: e0 81 81 would be an
  // A, ed a0 80 half of a pair. Each costs one key.
  terminal->sendBytes({"e0", "81", "81", "ed", "a0", "80", "78"});
  ASSERT_TRUE(terminal->waitForRow(18, " Input Data/Command : x"));
  enterLine("");
  ASSERT_TRUE(terminal->waitForRow(20, " Error data or command !!!"));

  // It still answers, and is still the same run.
  enterLine("5");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  5"));
  std::vector<std::string> rows = terminal->rows();
  EXPECT_EQ(rows[19], " Input right .");
  EXPECT_EQ(fixedRows(), fixed) << screenText(rows);
  EXPECT_FALSE(showsText(rows, kEndedMark)) << screenText(rows);
}

TEST_F(HostileInputE2eTest, KeysTypedAheadBehindEscAreKept) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  // In one burst: Esc wipes the typed 9, the 1 behind it is typed.
  terminal->sendBytes({"39", "1b", "31", "0d"});
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  1"));

  // Esc leaves the File menu; the 77 typed behind it reaches the prompt.
  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->sendBytes({"1b", "37", "37", "0d"});
  ASSERT_TRUE(terminal->waitForRow(6, " 2  :  77")) << screenText(terminal->rows());
}

// An emergency log whose entry names a file with a title sequence in it:
// the offer shows it with blanks for its controls, and so do the lines said
// after the program ends, so the terminal's title stays.
TEST_F(HostileInputE2eTest, AControlInALoggedNameNeverReachesTheTerminal) {
  const std::string name = "A\x1B]2;T-NM\x07";
  std::string log(62, '\0');
  const auto putText = [&log](std::size_t at, const std::string& text) {
    log[at] = static_cast<char>(text.size());
    log.replace(at + 2, text.size(), text);
  };
  log.replace(0, 4, std::string("\x00\x00\x80\x3F", 4));  // one entry
  putText(4, "12-23-2026");
  putText(20, "14:05:09");
  putText(40, name);
  terminal->writeFile("irgent.log", log);
  terminal->writeFile("error.tmi", std::string("\x00\x00\x80\x3F", 4));

  startProgram();
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  const std::string titleBefore = terminal->format("#{pane_title}");
  terminal->type("1");
  ASSERT_TRUE(terminal->waitForText(" Load it again? Y/N"));
  EXPECT_TRUE(showsText(terminal->rows(), "  IT was saved as : A ]2;T-NM"));
  terminal->recordOutput();
  terminal->type("y");
  // A name the disk cannot take: the file cannot be loaded, the program ends.
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 1", 20000));
  const std::vector<std::string> rows = terminal->rows();
  EXPECT_TRUE(showsText(rows, " Sorry, the program could not load the the saved file."));
  EXPECT_TRUE(showsText(rows, " Your file was saved as A ]2;T-NM  Please try it in manual."))
      << screenText(rows);
  EXPECT_EQ(terminal->recordedOutput().find("]2;T-NM\x07"), std::string::npos);
  EXPECT_EQ(terminal->format("#{pane_title}"), titleBefore);
}

// A start directory whose name holds a title sequence: the line said about
// the unreadable journal found there names the directory with blanks for
// its controls.
TEST_F(HostileInputE2eTest, AControlInTheStartDirectorysNameNeverReachesTheTerminal) {
  const std::string inner = "in\x1B]2;T-DIR\x07";
  const auto innerPath = std::filesystem::path(terminal->directory()) / inner;
  std::filesystem::create_directory(innerPath);
  terminal->writeFile(inner + "/.tallimor-journal-1", std::string(300, 'x'));
  terminal->writeFile("inner.sh",
                      "cd \"$(printf 'in\\033]2;T-DIR\\007')\" || exit 1\n"
                      "\"$1\"\n"
                      "echo \"" +
                          kEndedMark +
                          " status $?\"\n"
                          "exec sleep 600\n");
  terminal->start("sh ./inner.sh '" + kProgram + "'");
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  const std::string titleBefore = terminal->format("#{pane_title}");
  terminal->recordOutput();
  terminal->type("3");
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 0", 20000));
  std::string text;
  for (const std::string& row : terminal->rows()) text += row;
  EXPECT_NE(text.find("Tallimor could not read the list journal \"" + terminal->directory() +
                      "/in ]2;T-DIR /.tallimor-journal-1\""),
            std::string::npos)
      << text;
  EXPECT_EQ(terminal->recordedOutput().find("]2;T-DIR\x07"), std::string::npos);
  EXPECT_EQ(terminal->format("#{pane_title}"), titleBefore);
}

// A terminal type or an argument holding a title sequence is named in the
// one line the program says about it, with blanks for its controls.
TEST_F(HostileInputE2eTest, AControlInTheTerminalTypeOrAnArgumentNeverReachesTheTerminal) {
  ASSERT_NO_FATAL_FAILURE(startShell());
  const std::string titleBefore = terminal->format("#{pane_title}");
  const std::string sequence = "\"$(printf 'x\\033]2;T-BAD\\007')\"";
  const struct {
    const char* what;
    std::string command;
    std::string said;
  } cases[] = {
      {"the terminal type", "TERM=" + sequence + " '" + kProgram + "'",
       "Tallimor cannot use this terminal (TERM=x ]2;T-BAD )."},
      {"an argument", "'" + kProgram + "' " + sequence,
       "tallimor: unexpected argument 'x ]2;T-BAD '; the program takes none (try 'tallimor "
       "--help')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    terminal->press({"C-l"});
    // The line printf prints after this case's run: its words are not in
    // the command line (which may wrap to start a row anywhere), nor on the
    // screen of the case before, which the shell may not have cleared yet.
    const std::string ended = std::string(c.what) + " ended ";
    enterLine("clear; " + c.command + "; printf '%s ended %s\\n' '" + c.what + "' \"$?\"");
    ASSERT_TRUE(terminal->waitFor("the program's end", [&](const std::vector<std::string>& rows) {
      for (const std::string& row : rows) {
        if (row.starts_with(ended)) return true;
      }
      return false;
    }));
    std::string text;
    for (const std::string& row : terminal->rows()) text += row;
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    EXPECT_EQ(terminal->format("#{pane_title}"), titleBefore);
  }
}

}  // namespace
}  // namespace tallimor::e2e
