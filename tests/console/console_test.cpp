// Console operations seen through the script device: printed numbers, typed
// input and its refusals, keys, pauses and the command interpreter.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/time_scale.h"
#include "support/locale_in_force.h"
#include "support/script_device.h"

namespace tallimor {
namespace {

// Drives a Console through a ScriptDevice that queues keys beforehand and records frames, beeps,
// tunes and started programs. The tests queue the keys first, then call the Console, then compare
// the screen rows and the device's records. Time is read from the device's own clock, so pauses
// can be checked to the millisecond. Tests that need a second console or a fixed date build their
// own device beside the fixture's.
struct ConsoleTest : ::testing::Test {
  ScriptDevice device;
  Console console{device, ShellSetup{"/opt/tallimor", "/tmp"}};
  std::string row(int r) { return rowText(console.screen(), r); }
};

// A number from zero up gets a blank in its sign's place, and each number one blank after it: " 0
// ", " .5 " and "-3 " make ten characters, the eleventh being an empty cell.
TEST_F(ConsoleTest, PrintNumberAddsOneBlankAndFollowsTheFitRule) {
  console.printNumber(0);
  console.printNumber(0.5F);
  console.printNumber(-3, Ending::LineEnd);
  EXPECT_EQ(std::string(console.screen().rowText(1).substr(0, 11)), " 0  .5 -3  ");
  // Six cells are left from column 75 to 80, too few for 14 characters, so the number moves whole
  // to row 4 instead of being split.
  console.locate(3, 75);
  console.printNumber(1.234568E+07F);  // 14 characters with the blank
  EXPECT_EQ(row(4), " 1.234568E+07");
}

TEST_F(ConsoleTest, InputLineEchoesEditsAndEndsOnTheNextRow) {
  // Backspace takes back the x, so c lands in its cell and both the result and the echo read
  // "abc".
  device.type("abx").key(kKeyBackspace).type("c").key(kKeyEnter);
  EXPECT_EQ(console.inputLine(" Name", true), "abc");
  EXPECT_EQ(row(1), " Name? abc");
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, InputLineIgnoresKeysWithoutACharacterAndEscWipesTheLine) {
  // Up, F1 and code 1 add nothing, Esc drops the "123" typed by then, and only the 7 is left on
  // the row.
  device.type("12").key(kKeyUp).key(kKeyF1).key(1).type("3").key(kKeyEsc).type("7").key(kKeyEnter);
  EXPECT_EQ(console.inputLine("", false), "7");
  EXPECT_EQ(row(1), "7");
}

TEST_F(ConsoleTest, ALineHoldsAtMost255CharactersAndRefusesMoreWithABeep) {
  device.type(std::string(300, 'k')).key(kKeyEnter);
  EXPECT_EQ(console.inputLine("", false), std::string(255, 'k'));
  // 300 typed less the 255 kept leaves 45 refused, one beep for each.
  EXPECT_EQ(device.beeps, 45);
}

TEST_F(ConsoleTest, BackspaceAcrossARowBoundaryErasesTheRightCell) {
  // A line begun on row 25 is written on row 24 like any other output.
  for (int startRow : {24, 25}) {
    SCOPED_TRACE(startRow);
    console.clearScreen();
    console.locate(startRow, 1);
    // 80 of the 81 characters fill one row and the last begins the next. The first backspace
    // clears that last one, the second must step back over the boundary to column 80, which leaves
    // 79.
    device.type(std::string(81, 'w')).key(kKeyBackspace).key(kKeyBackspace).key(kKeyEnter);
    EXPECT_EQ(console.inputLine("", false), std::string(79, 'w'));
    // The long line scrolled the text area once; row 23 now holds its start.
    EXPECT_EQ(row(23), std::string(79, 'w'));
    EXPECT_EQ(row(24), "");
  }
}

TEST_F(ConsoleTest, BadItemsAreAskedAgainWithRedoFromStart) {
  // The bare comma makes two items where one is asked for; in quotes it belongs to the text.
  device.line("a,b").line("\"a,b\"");
  EXPECT_EQ(console.inputLine(" T", true), "a,b");
  EXPECT_EQ(row(1), " T? a,b");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "Redo from start");
  EXPECT_EQ(row(4), " T? \"a,b\"");

  console.clearScreen();
  // Trailing letters and a second item are both refused, while an empty line is accepted as zero.
  device.line("12abc").line("1,2").line("");
  EXPECT_EQ(console.inputNumber(" N", false), 0.0F);
  EXPECT_EQ(row(1), " N12abc");
  EXPECT_EQ(row(3), "Redo from start");
  EXPECT_EQ(row(4), " N1,2");
  EXPECT_EQ(row(6), "Redo from start");
}

TEST_F(ConsoleTest, NumbersBeyondTheTargetShowOverflow) {
  // 40000 is above 32767, the highest 16-bit value, and -32768 is the lowest one still taken.
  device.line("40000").line("-32768");
  EXPECT_EQ(console.inputInteger("", false), -32768);
  EXPECT_EQ(row(1), "40000");
  EXPECT_EQ(row(3), "Overflow");
  EXPECT_EQ(row(4), "Redo from start");

  console.clearScreen();
  // A float ends near 3.4E+38, so 1e39 overflows.
  device.line("1e39").line("2.5");
  EXPECT_EQ(console.inputNumber("", false), 2.5F);
  EXPECT_EQ(row(3), "Overflow");
}

TEST_F(ConsoleTest, AKeyEndsAPauseAndIsReadNext) {
  device.type("3");
  const auto before = device.monotonicMs();
  // The waiting key ends the pause at once but is not consumed, so readKey still gets it.
  console.pause(2);
  EXPECT_EQ(device.monotonicMs(), before);
  EXPECT_EQ(console.readKey(), "3");

  console.pause(2);  // no key: the whole pause passes
  EXPECT_EQ(device.monotonicMs(), before + 2000);
}

TEST_F(ConsoleTest, TheTestsTimeScaleShortensPausesAndTunesAndNothingElse) {
  console.setTimeScale(0.25);
  const auto before = device.monotonicMs();
  console.pause(2);
  EXPECT_EQ(device.monotonicMs(), before + 500);
  console.playTune("c10e10");
  ScriptDevice unscaled;
  // This console keeps the unscaled timing and gives the lengths to compare with; the pitch has to
  // be equal in both.
  Console plain{unscaled};
  plain.playTune("c10e10");
  ASSERT_EQ(device.tunes.size(), 1U);
  ASSERT_EQ(device.tunes[0].size(), unscaled.tunes[0].size());
  for (std::size_t i = 0; i < device.tunes[0].size(); ++i) {
    EXPECT_EQ(device.tunes[0][i].frequencyHz, unscaled.tunes[0][i].frequencyHz);
    EXPECT_DOUBLE_EQ(device.tunes[0][i].soundMs, unscaled.tunes[0][i].soundMs * 0.25);
    EXPECT_DOUBLE_EQ(device.tunes[0][i].silentMs, unscaled.tunes[0][i].silentMs * 0.25);
  }
}

TEST(TimeScaleTest, OnlyAPlainFactorAboveZeroAndAtMostOneCounts) {
  struct Case {
    const char* setting;
    double factor;
  };
  // The whole text has to be a finite number above 0 and up to 1; whatever else is given, or no
  // setting at all, counts as 1.
  for (const Case& c :
       {Case{nullptr, 1}, Case{"", 1}, Case{"0.1", 0.1}, Case{"1", 1}, Case{"0", 1},
        Case{"-0.5", 1}, Case{"2", 1}, Case{"0.1x", 1}, Case{"nan", 1}, Case{"inf", 1}}) {
    EXPECT_EQ(timeScaleFrom(c.setting), c.factor) << (c.setting ? c.setting : "(none)");
  }
}

// The program reads the factor after taking the user's locale, whose
// decimal separator may be a comma: the factor is written with a point
// whatever the locale.
TEST(TimeScaleTest, TheFactorIsReadWithAPointUnderALocaleWithADecimalComma) {
  const testing::LocaleInForce german("de_DE.UTF-8");
  if (!german.inForce()) GTEST_SKIP() << "the locale de_DE.UTF-8 cannot be had here";
  EXPECT_EQ(timeScaleFrom("0.25"), 0.25);
  // The comma is refused outright, so the factor falls back to 1 even though this locale would
  // read 0.25.
  EXPECT_EQ(timeScaleFrom("0,25"), 1);
}

TEST_F(ConsoleTest, KeysWithoutACharacterMatchNoLetterDigitOrEsc) {
  device.key(kKeyF1).key(kKeyUp).key(kKeyEsc);
  std::string f1 = console.readKey();
  std::string up = console.readKey();
  // The explicit length 2 keeps the leading zero byte; from the literal alone the expected string
  // would be empty.
  EXPECT_EQ(f1, std::string("\0;", 2));
  EXPECT_EQ(up, std::string("\0H", 2));
  EXPECT_EQ(console.readKey(), "\x1b");
}

TEST_F(ConsoleTest, DateAndTimeTexts) {
  struct FixedClock : ScriptDevice {
    std::tm localTime() override {
      std::tm t{};
      // std::tm counts years from 1900 and months from 0, so 99 and 11 give 1999 and December.
      t.tm_year = 99;
      t.tm_mon = 11;
      t.tm_mday = 31;
      t.tm_hour = 7;
      t.tm_min = 5;
      t.tm_sec = 9;
      return t;
    }
  } clock;
  Console c(clock);
  EXPECT_EQ(c.dateText(), "12-31-1999");
  EXPECT_EQ(c.timeText(), "07:05:09");
}

TEST_F(ConsoleTest, RandomUnitIsTheSameSequenceEveryRunWithinZeroToOne) {
  ScriptDevice other;
  Console second(other);
  for (int i = 0; i < 1000; ++i) {
    float r = console.randomUnit();
    // Two consoles on separate devices agree draw by draw, so the sequence depends on neither the
    // clock nor the device.
    EXPECT_EQ(r, second.randomUnit());
    ASSERT_GE(r, 0.0F);
    ASSERT_LT(r, 1.0F);
  }
}

TEST_F(ConsoleTest, TheInterpreterRunsTheProgramsOwnExecutablesOnly) {
  console.runShell("TM15_H.EXE");
  console.runShell("rnk_help.exe");
  EXPECT_EQ(device.programsRun, (std::vector<std::string>{"/opt/tallimor/tallimor-help",
                                                          "/opt/tallimor/tallimor-entry-help"}));
  // The command is compared as a whole: a known name inside a longer line starts nothing, and the
  // count stays at 2.
  console.runShell("rm -rf /; TM15_H.EXE");
  EXPECT_EQ(device.programsRun.size(), 2U);
  EXPECT_EQ(row(1), "Bad command or file name");

  device.programsStart = false;
  // The cursor is left behind "before" on row 2, so the message has to begin a row of its own.
  console.printText("before", Ending::None);
  console.runShell("TM15_H.EXE");
  EXPECT_EQ(row(2), "before");
  EXPECT_EQ(row(3), "Bad command or file name");
  EXPECT_EQ(console.cursorRow(), 4);
}

TEST(CommandInterpreterTest, HelpProgramsComeFromTheirOwnDirectoryAndTheProgramFromItsOwn) {
  // With a third directory the help programs are looked up there, and its closing slash is not
  // doubled; without one they share the first directory.
  const CommandInterpreter installed(ShellSetup{"/usr/bin", "/tmp", "/usr/lib/tallimor/"});
  EXPECT_EQ(installed.pathFor("TM15_H.EXE"), "/usr/lib/tallimor/tallimor-help");
  EXPECT_EQ(installed.pathFor("rnk_help"), "/usr/lib/tallimor/tallimor-entry-help");
  EXPECT_EQ(installed.pathFor("TM15.EXE"), "/usr/bin/tallimor");
  EXPECT_EQ(installed.pathFor("TM16.EXE"), "");
  const CommandInterpreter built(ShellSetup{"/src/build", "/tmp"});
  EXPECT_EQ(built.pathFor("TM15_H.EXE"), "/src/build/tallimor-help");
  EXPECT_EQ(built.pathFor("TM15.EXE"), "/src/build/tallimor");
}

TEST_F(ConsoleTest, AWaitPresentsTheFrameBuiltSoFar) {
  console.printText("shown");
  device.type("x");
  console.readKey();
  ASSERT_FALSE(device.frames.empty());
  EXPECT_EQ(rowText(device.lastFrame(), 1), "shown");
}

TEST_F(ConsoleTest, TheWorkBeforeAFrameRunsBeforeEveryWaitHandsItToTheDevice) {
  // Each run notes how many frames the device had by then.
  std::vector<std::size_t> framesBefore;
  console.setBeforeFrame([&] { framesBefore.push_back(device.frames.size()); });
  device.type("ab").key(kKeyEnter).type("k").type("p");
  console.inputLine("", false);  // three frames: before each key
  console.readKey();
  console.pause(1);  // ended by the queued key
  console.playTune("c");
  console.runShell("TM15_H.EXE");
  // The work runs before the frame is handed over, so the first run counts 0 frames and the
  // seventh 6; run afterwards, it would note 1 to 7.
  EXPECT_EQ(framesBefore, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(device.frames.size(), 7U);
}

TEST_F(ConsoleTest, KeysTypedAheadLeaveOutTheFramesAndTheWorkBeforeThem) {
  std::vector<std::size_t> framesBefore;
  console.setBeforeFrame([&] { framesBefore.push_back(device.frames.size()); });
  // The queued keys now count as already waiting, so reading them needs no frame until the queue
  // is empty.
  device.keysTypedAhead = true;
  device.type("ab").key(kKeyEnter).type("k").type("p");
  EXPECT_EQ(console.inputLine("", false), "ab");
  console.readKey();
  console.pause(1);  // ended at once by the key waiting
  EXPECT_EQ(device.monotonicMs(), 0);
  EXPECT_TRUE(framesBefore.empty()) << "a key was waiting at every wait so far";
  // A tune and a started program take their time: their frames are sent.
  console.playTune("c");
  console.runShell("TM15_H.EXE");
  EXPECT_EQ(console.readKey(), "p");
  console.printText("last");
  console.present();  // no key waits any more
  // One run each for the tune, the started program and the final present; reading "p" adds none.
  EXPECT_EQ(framesBefore, (std::vector<std::size_t>{0, 1, 2}));
  ASSERT_EQ(device.frames.size(), 3U);
  EXPECT_EQ(rowText(device.lastFrame(), 2), "last");
}

}  // namespace
}  // namespace tallimor
