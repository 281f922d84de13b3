// The statistics settings screen with its Set and Setting screens: what it
// shows from the settings file, the records it writes, and the answers it
// asks again.
#include "stats/statistics_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "stats_run.h"

namespace tallimor {
namespace {

// Drives the statistics settings screen with typed lines and checks both the rows it shows and the
// bytes it leaves in the settings file. Each test queues its keys before the run, because nothing
// can be typed once it has started. Where no closing e is queued, the run ends as the keys run
// out, and the settings screen drawn last stays to be read. A Set or Setting screen is gone by
// then, so its rows are looked up in the recorded frames with lastFrameWithBanner, while
// settingsImage builds the bytes a write should have left.
const char* const kBanner =
    " ---------------------------- Tong Ji She Zhi ------------------------------";
const char* const kChoicePrompt = " Press '1' or '2' to set ,and press 'e' to end.";

// The settings bytes as the file engineer's writer stores them: record 1,
// record 2, then thresholds from record 3 on, with zero gaps between.
testing::Bytes settingsImage(std::size_t length,
                             const std::vector<std::pair<int, float>>& records) {
  // Starting from zeros makes the gaps part of the comparison. The length must reach the end of
  // the last value, not of its record: with record 5 as the last, 4 * 128 + 4 = 516 bytes.
  testing::Bytes bytes(length, 0);
  for (const auto& [record, value] : records) {
    // Records count from 1 and are 128 bytes apart, so {3, 90} puts the four bytes of 90 at offset
    // 256.
    std::memcpy(bytes.data() + static_cast<std::size_t>(record - 1) * kSettingsRecordLength, &value,
                4);
  }
  return bytes;
}

// The last frame whose second row is the banner: the screen as it stood
// when it was last shown.
const TextScreen& lastFrameWithBanner(const StatsRun& run, const std::string& banner) {
  // Many frames can carry the same banner while answers are typed; going backwards finds the one
  // with all of them on it.
  for (auto frame = run.device.frames.rbegin(); frame != run.device.frames.rend(); ++frame) {
    if (rowText(*frame, 2) == banner) return *frame;
  }
  // ADD_FAILURE marks the test as failed but does not leave the function, so a frame is still
  // returned for the caller's row checks.
  ADD_FAILURE() << "never shown: " << banner;
  return run.device.frames.back();
}

TEST(StatisticsSettings, AMissingFileShowsBothOffAndIsLeftEmpty) {
  StatsRun run;
  run.device.line("E");

  ASSERT_TRUE(run.run(statisticsSettings));

  const std::vector<std::string> expected = {
      "",
      kBanner,
      "",
      " Setting:",
      " 1. Data divide: Off",
      "",
      " 2. Auto result saving: Off",
      "",
      kChoicePrompt + std::string(" E"),
  };
  // Screen rows count from 1 and the vector from 0, hence the + 1 here and in the other row loops.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(run.row(static_cast<int>(i) + 1), expected[i]) << "row " << i + 1;
  }
  ASSERT_TRUE(std::filesystem::exists(run.settingsPath()));
  // Showing the settings creates the file but writes no record into it, so a later run still reads
  // both settings as off.
  EXPECT_EQ(std::filesystem::file_size(run.settingsPath()), 0U);
}

TEST(StatisticsSettings, ShowsTheStoredSettingsAndCopiesTheThresholds) {
  struct Case {
    float autoStatistics;
    std::string autoRow;
  };
  // A stored 1 reads as on; 2 and 0.5 show that another value is not taken for on merely because
  // it is not zero.
  for (const Case& c :
       {Case{1, " 2. Auto result saving: On"}, Case{2, " 2. Auto result saving: Off"},
        Case{0.5F, " 2. Auto result saving: Off"}}) {
    StatsRun run;
    run.storeDivides({90, 75.5F});
    // Must follow storeDivides, which writes the same file, so that record 2 holds the value of
    // this case when the screen reads it.
    run.storeRecord(2, c.autoStatistics);
    run.device.line("e");
    ASSERT_TRUE(run.run(statisticsSettings));
    EXPECT_EQ(run.row(5), " 1. Data divide: On");
    EXPECT_EQ(run.row(6), "    1 : 90        2 : 75.5");
    EXPECT_EQ(run.row(7), c.autoRow) << c.autoStatistics;
    // Index 0 of the thresholds is not used here: divide 1, stored in record 3, arrives at index
    // 1.
    EXPECT_EQ(run.ws.divideThresholds[1], 90);
    EXPECT_EQ(run.ws.divideThresholds[2], 75.5F);
  }
}

TEST(StatisticsSettings, OtherChoicesRepeatOnlyThePrompt) {
  StatsRun run;
  // "end" starts with the right letter and is still refused: the whole answer has to match. The
  // last line is needed for the run to return true.
  run.device.line("3").line("").line("end").line("e");
  ASSERT_TRUE(run.run(statisticsSettings));
  // The banner still in row 2 and the prompts in rows 9 to 12 show that a refused choice adds one
  // row and does not redraw the screen.
  EXPECT_EQ(run.row(2), kBanner);
  EXPECT_EQ(run.row(9), kChoicePrompt + std::string(" 3"));
  EXPECT_EQ(run.row(10), kChoicePrompt);
  EXPECT_EQ(run.row(11), kChoicePrompt + std::string(" end"));
  EXPECT_EQ(run.row(12), kChoicePrompt + std::string(" e"));
}

TEST(SetScreen, WritesTheCountAndThresholdsRecordByRecord) {
  StatsRun run;
  // The second 90 repeats the first on purpose: equal neighbours are accepted, and only a rise is
  // refused.
  run.device.line("1").line("ON").line("3").line("90").line("90").line("50");

  // False is the expected end: after the thresholds the settings screen asks for a choice again
  // and finds no keys.
  EXPECT_FALSE(run.run(statisticsSettings));

  // Record 1, then records 3 to 5; record 2 stays an unwritten zero gap.
  EXPECT_EQ(run.settingsBytes(), settingsImage(4 * 128 + 4, {{1, 3}, {3, 90}, {4, 90}, {5, 50}}));
  // Back at the settings screen, which shows the new divides.
  EXPECT_EQ(run.row(5), " 1. Data divide: On");
  EXPECT_EQ(run.row(6), "    1 : 90        2 : 90        3 : 50");
  EXPECT_EQ(run.ws.divideThresholds[3], 50);
}

TEST(SetScreen, TheSetScreenAsTyped) {
  StatsRun run;
  run.device.line("1").line("maybe").line("On").line("2").line("80").line("70");
  // The result of the run is not checked, since it ends by running out of keys at the settings
  // screen that follows.
  run.run(statisticsSettings);
  const TextScreen& set = lastFrameWithBanner(
      run, " -------------------------------- Set ----------------------------------");
  const std::vector<std::string> expected = {
      "",
      " -------------------------------- Set ----------------------------------",
      "",
      " Data divide : (On / Off) maybe",
      " Data divide : (On / Off) On",
      " The number of data divide(s) :(1 - 20) 2",
      " Set the data divide one by one :(High --> Low)",
      " Data divide  1 :",
      "? 80",
      " Data divide  2 :",
      "? 70",
      "",
      "",
      " Setting is ready.",
  };
  // Row by row, "maybe" stays visible above the repeated question, and each threshold is typed on
  // a row of its own after a question mark.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rowText(set, static_cast<int>(i) + 1), expected[i]) << "row " << i + 1;
  }
}

TEST(SetScreen, AShorterSettingLeavesTheOlderThresholdsBehindIt) {
  StatsRun run;
  // Five divides fill records 3 to 7; the new setting of three overwrites records 3 to 5, and the
  // count in record 1 is what hides 70 and 60 from the screen.
  run.storeDivides({100, 90, 80, 70, 60});
  run.storeRecord(2, 1);
  run.device.line("1").line("on").line("3").line("50").line("40").line("30");

  run.run(statisticsSettings);

  EXPECT_EQ(
      run.settingsBytes(),
      settingsImage(6 * 128 + 4, {{1, 3}, {2, 1}, {3, 50}, {4, 40}, {5, 30}, {6, 70}, {7, 60}}));
  EXPECT_EQ(run.row(6), "    1 : 50        2 : 40        3 : 30");
}

TEST(SetScreen, OffWritesRecordOneAlone) {
  StatsRun run;
  run.storeDivides({90, 80});
  const testing::Bytes before = run.settingsBytes();
  run.device.line("1").line("OFF");

  run.run(statisticsSettings);

  testing::Bytes expected = before;
  // Off is stored as a count of 0, and a single of 0 is four zero bytes. Both thresholds stay in
  // the file, as does every byte beyond the first four.
  std::fill(expected.begin(), expected.begin() + 4, 0);
  EXPECT_EQ(run.settingsBytes(), expected);
  EXPECT_EQ(run.row(5), " 1. Data divide: Off");
}

TEST(SetScreen, ACountIsAskedAgainUntilItIsWholeFrom1To20) {
  StatsRun run;
  run.device.line("1").line("on");
  // Both sides of the range, a fraction, an empty line and a text that is no number come first;
  // 20, the upper limit itself, is accepted.
  for (const char* count : {"0", "21", "-3", "2.5", "", "1e1x", "20"}) run.device.line(count);
  // Gives 100, 95 and so on down to 5, twenty falling values. The last lands in record 2 + 20 =
  // 22.
  for (int i = 20; i >= 1; --i) run.device.line(std::to_string(i * 5));

  run.run(statisticsSettings);

  EXPECT_EQ(run.recordValue(1), 20);
  EXPECT_EQ(run.recordValue(3), 100);
  EXPECT_EQ(run.recordValue(22), 5);
  // Every refused count showed the prompt again; the bad number also got
  // the console's own answer.
  int prompts = 0;
  int redo = 0;
  for (const TextScreen& frame : run.device.frames) {
    for (int row = 1; row <= 24; ++row) {
      const std::string text = rowText(frame, row);
      // Looks for the row with the accepted 20. A row is counted again in each frame that shows
      // it, so the checks below ask for more than zero and not for an exact number.
      if (text == " The number of data divide(s) :(1 - 20) 20") ++prompts;
      if (text == "Redo from start") ++redo;
    }
  }
  EXPECT_GT(prompts, 0);
  EXPECT_GT(redo, 0);
  StatsRun one;
  // The lower limit of the count, with a negative threshold: the first threshold has none before
  // it to be compared with.
  one.device.line("1").line("on").line("1").line("-7.25");
  one.run(statisticsSettings);
  EXPECT_EQ(one.settingsBytes(), settingsImage(2 * 128 + 4, {{1, 1}, {3, -7.25F}}));
}

TEST(SetScreen, ARisingThresholdAbortsTheSetScreenAndWritesNothing) {
  struct Case {
    std::vector<std::string> thresholds;
  };
  // Each list rises at its last value alone, so the earlier ones have been accepted by then, and
  // the unchanged file shows that they were not written on the way.
  for (const Case& c : {Case{{"80", "85"}}, Case{{"90", "50", "50.5"}}, Case{{"-1", "0"}}}) {
    StatsRun run;
    run.storeDivides({70, 60});
    const testing::Bytes before = run.settingsBytes();
    run.device.line("1").line("on").line(std::to_string(c.thresholds.size()));
    for (const std::string& t : c.thresholds) run.device.line(t);

    EXPECT_FALSE(run.run(statisticsSettings));

    const std::string& last = c.thresholds.back();
    EXPECT_EQ(run.settingsBytes(), before) << last;
    // The refusal and its one-second pause, then the settings screen anew
    // with the settings of the file and no " Setting is ready.".
    bool refused = false;
    for (const TextScreen& frame : run.device.frames) {
      for (int row = 1; row <= 24; ++row) {
        // Collected over all frames, because the refusal has been replaced by the settings screen
        // when the run ends.
        refused = refused || rowText(frame, row) == " This divide is more than the last !!!";
      }
    }
    EXPECT_TRUE(refused) << last;
    EXPECT_EQ(run.row(2), kBanner) << last;
    EXPECT_EQ(run.row(6), "    1 : 70        2 : 60") << last;
    EXPECT_EQ(run.row(9), kChoicePrompt) << last;
    // No key is left to cut the pause short, so the script device's clock advances by the full
    // second.
    EXPECT_EQ(run.device.monotonicMs(), 1000) << last;
  }
}

TEST(SettingScreen, WritesRecordTwoOnly) {
  struct Case {
    std::vector<std::string> answers;
    float stored;
  };
  // The last answer of each case is the accepted one; those before it, such as "yes" or "o", are
  // asked again.
  for (const Case& c : {Case{{"On"}, 1}, Case{{"yes", "", "OFF"}, 0}, Case{{"o", "on"}, 1}}) {
    StatsRun run;
    run.device.line("2");
    for (const std::string& answer : c.answers) run.device.line(answer);

    EXPECT_FALSE(run.run(statisticsSettings));

    // Record 2 into the empty file: 132 bytes, record 1 a zero gap.
    EXPECT_EQ(run.settingsBytes(), settingsImage(132, {{2, c.stored}})) << c.answers.back();
    EXPECT_EQ(run.row(7),
              c.stored == 1 ? " 2. Auto result saving: On" : " 2. Auto result saving: Off");
  }
}

TEST(SettingScreen, TheSettingScreenAsTyped) {
  StatsRun run;
  // "of" is refused and repeats the question mark but not the question. The key x is there for the
  // pause after the last line.
  run.device.line("2").line("of").line("off").key('x');
  run.run(statisticsSettings);
  const TextScreen& setting = lastFrameWithBanner(
      run, " -------------------------------- Setting ------------------------------");
  const std::vector<std::string> expected = {
      "",
      " -------------------------------- Setting ------------------------------",
      "",
      " Set:",
      " Auto statistics making when the file be saved: (On/Off)",
      "? of",
      "? off",
      "",
      " Setting is ready.",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rowText(setting, static_cast<int>(i) + 1), expected[i]) << "row " << i + 1;
  }
  EXPECT_EQ(run.device.monotonicMs(), 0) << "a key ends the pause at once";
}

TEST(StatisticsSettings, AFileErrorGoesToTheCrashTrap) {
  StatsRun run;
  // A directory where the settings file should be cannot be opened as one.
  std::filesystem::create_directory(run.settingsPath());
  run.device.line("e");

  // True although the screen failed: runTrapped hands the failure to the crash trap and returns
  // normally.
  ASSERT_TRUE(run.run(statisticsSettings));

  // Asserted, not expected, because the lines below index the first crash.
  ASSERT_EQ(run.crashes.size(), 1U);
  EXPECT_EQ(run.crashes[0].trap, Trap::CrashTrap);
  EXPECT_NE(run.crashes[0].code, 0);
  // The two keys are the e and its Enter, both still waiting.
  EXPECT_EQ(run.device.keysLeft(), 2U) << "the screen went on after the failure";
}

}  // namespace
}  // namespace tallimor
