// The sum-up as the user meets it: the automatic mode, the Sum Up menu, the
// question about a held result and the results screen.
#include "stats/sum_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "stats_run.h"

namespace tallimor {
namespace {

// Runs sumUp through its two modes and checks the figures in the workspace as well as the rows on
// the screen. The automatic mode is called with kSumUpAutomatic and computes at once; this helper
// passes 0, which leads through the menu, a question when a result is already held, and the
// results screen. The settings file supplies the thresholds for the menu and the band lines, so
// tests store divides before the run. Keys are queued beforehand too, and a run that returns false
// has stopped at the prompt or key wait where they ran out.
void interactive(Console& console, Workspace& ws) { sumUp(console, ws, 0); }

// A held result that no computation of the list below would give.
void holdResult(Workspace& ws) {
  // The valid mark is what makes the menu ask before computing again. The figures need not agree
  // with a list; they only have to differ from what the tests' lists give, so that an overwritten
  // result shows.
  ws.result.resultValid = 1;
  ws.result.resultSum = 123;
  ws.result.resultAverage = 41;
  ws.result.resultAboveCount = 2;
  ws.result.resultBelowCount = 1;
  // Three bands belong to two thresholds; the counts 4, 5 and 6 start at index 1.
  ws.result.resultDivideCount = 3;
  ws.result.bandCounts[1] = 4;
  ws.result.bandCounts[2] = 5;
  ws.result.bandCounts[3] = 6;
}

TEST(SumUpAutomatic, ComputesWithoutScreenKeysOrSettingsFile) {
  StatsRun run;
  run.storeDivides({90, 50});
  run.setList({95, 70, 10});
  // A marker: reading the settings file would replace 33 with the stored 90.
  run.ws.divideThresholds[1] = 33;
  run.device.line("ready");

  ASSERT_TRUE(run.run([](Console& c, Workspace& w) { sumUp(c, w, kSumUpAutomatic); }));

  EXPECT_EQ(run.ws.result.resultValid, 1);
  EXPECT_EQ(run.ws.result.resultSum, 175);
  // Divides are stored in the file, yet the automatic mode counts no bands and leaves 0 here and
  // in each band count.
  EXPECT_EQ(run.ws.result.resultDivideCount, 0);
  for (int k = 1; k <= kMaxBands; ++k)
    EXPECT_EQ(run.ws.result.bandCounts[static_cast<std::size_t>(k)], 0);
  EXPECT_EQ(run.ws.divideThresholds[1], 33) << "the settings file was read";
  EXPECT_TRUE(run.device.frames.empty());
  // The five letters of "ready" and its Enter are all still queued, so no key was read.
  EXPECT_EQ(run.device.keysLeft(), 6U);
}

TEST(SumUpAutomatic, ReplacesAHeldResultWithoutAsking) {
  StatsRun run;
  // The held sum of 123, three bands and a first band of 4 must give way to 1 + 2 = 3, no bands
  // and 0; old band counts would otherwise outlive their result.
  holdResult(run.ws);
  run.setList({1, 2});
  ASSERT_TRUE(run.run([](Console& c, Workspace& w) { sumUp(c, w, kSumUpAutomatic); }));
  EXPECT_EQ(run.ws.result.resultSum, 3);
  EXPECT_EQ(run.ws.result.resultDivideCount, 0);
  EXPECT_EQ(run.ws.result.bandCounts[1], 0);
  EXPECT_TRUE(run.device.frames.empty());
}

TEST(SumUpMenu, ShowsTheDividesOfTheSettingsFile) {
  struct Case {
    std::vector<float> thresholds;
    std::string divideRow;
    std::string entriesRow;
  };
  for (const Case& c :
       {Case{{}, "  Data Divide: Close", ""},
        Case{{90, 80.5F, -60}, "  Data Divide: Open", "    1 : 90        2 : 80.5      3 :-60"}}) {
    StatsRun run;
    run.storeDivides(c.thresholds);
    run.ws.fileName = "MARKS.TMF";
    // With no answer queued the run stops at the menu's first prompt, which leaves the menu on the
    // screen.
    run.run(interactive);
    EXPECT_EQ(run.row(2),
              " --------------------------------- Sum Up ---------------------------------");
    EXPECT_EQ(run.row(3), "");
    EXPECT_EQ(run.row(4), " Set:");
    EXPECT_EQ(run.row(5), c.divideRow);
    EXPECT_EQ(run.row(6), c.entriesRow);
    EXPECT_EQ(run.row(7), "  File :MARKS.TMF");
    EXPECT_EQ(run.row(8), "  <set> set, <ready> start , <exit> exit .");
    EXPECT_EQ(run.row(9), "?");
    for (std::size_t i = 0; i < c.thresholds.size(); ++i) {
      EXPECT_EQ(run.ws.divideThresholds[i + 1], c.thresholds[i]);
    }
  }
}

TEST(SumUpMenu, AMissingSettingsFileReadsAsCloseAndIsCreatedEmpty) {
  StatsRun run;
  run.run(interactive);
  EXPECT_EQ(run.row(5), "  Data Divide: Close");
  ASSERT_TRUE(std::filesystem::exists(run.settingsPath()));
  // Reading the divides creates the file, as the settings screen does, but stores no record.
  EXPECT_EQ(std::filesystem::file_size(run.settingsPath()), 0U);
}

TEST(SumUpMenu, ADivideCountThatIsNotAWholeNumberUpTo20MeansClose) {
  // A fraction, one above the limit, a negative number and a NaN, which compares false with every
  // number and so needs to be caught as well.
  for (float stored : {2.5F, 21.0F, -1.0F, std::numeric_limits<float>::quiet_NaN()}) {
    StatsRun run;
    run.storeDivides({90, 80, 70});
    // Overwrites the count of 3 but leaves the thresholds in place, so the bad count alone must
    // turn the divides off.
    run.storeRecord(1, stored);
    run.setList({95, 85});
    // One key is enough: without divides the results screen waits once, at its end.
    run.device.line("ready").key('x');
    ASSERT_TRUE(run.run(interactive)) << stored;
    // The first frame is the menu, since the results screen has replaced it by the end. The cut to
    // 20 characters is the length of the expected text and leaves out the rest of the row.
    EXPECT_EQ(run.device.frames.front().rowText(5).substr(0, 20), "  Data Divide: Close") << stored;
    EXPECT_EQ(run.ws.result.resultDivideCount, 0) << stored;
  }
}

TEST(SumUpMenu, ExitLeavesTheHeldResultUntouched) {
  for (const char* answer : {"exit", "EXIT", "Exit"}) {
    StatsRun run;
    run.storeDivides({50});
    holdResult(run.ws);
    // With the mark cleared but the figures kept, a computation by mistake would show twice: the
    // mark would become 1 and the sum 60.
    run.ws.result.resultValid = 0;
    run.setList({10, 20, 30});
    run.device.line(answer);

    ASSERT_TRUE(run.run(interactive)) << answer;

    EXPECT_EQ(run.ws.result.resultValid, 0) << answer;
    EXPECT_EQ(run.ws.result.resultSum, 123) << answer;
    EXPECT_EQ(run.ws.result.resultDivideCount, 3) << answer;
    EXPECT_EQ(run.ws.result.bandCounts[2], 5) << answer;
    EXPECT_EQ(run.row(2),
              " --------------------------------- Sum Up ---------------------------------")
        << "the results screen was shown";
  }
}

TEST(SumUpMenu, OtherAnswersRedrawTheMenu) {
  // Near misses of the three commands: a longer word, an added word and a full stop are refused,
  // so the whole answer is compared.
  for (const char* answer : {"stats", "", "ready now", "sett", "exit."}) {
    StatsRun run;
    run.storeDivides({15});
    run.setList({10, 20});
    run.device.line(answer);

    EXPECT_FALSE(run.run(interactive)) << answer;

    // The keys ran out at the prompt of a freshly drawn menu.
    EXPECT_EQ(run.row(2),
              " --------------------------------- Sum Up ---------------------------------");
    EXPECT_EQ(run.row(5), "  Data Divide: Open");
    EXPECT_EQ(run.row(9), "?") << answer;
    // The refused answer would have pushed a second prompt further down; an empty row 10 shows
    // that the menu was drawn anew.
    EXPECT_EQ(run.row(10), "") << answer;
    EXPECT_EQ(run.ws.result.resultValid, 0) << answer;
  }
}

TEST(SumUpMenu, SetRunsTheSettingsScreenAndTheMenuShowsItsChange) {
  StatsRun run;
  // The lines from "1" to "50" answer the settings and Set screens, and e returns to the menu,
  // which then finds no more keys. SET in capitals is accepted too.
  run.device.line("SET").line("1").line("on").line("2").line("90").line("50").line("e");
  run.run(interactive);
  EXPECT_EQ(run.row(2),
            " --------------------------------- Sum Up ---------------------------------");
  EXPECT_EQ(run.row(5), "  Data Divide: Open");
  EXPECT_EQ(run.row(6), "    1 : 90        2 : 50");
}

TEST(SumUpResults, ShowsTheFiguresAndWaitsForAKeyAtTheEnd) {
  StatsRun run;
  run.setList({5, -5, 2.5F});
  run.device.line("ready").key('x');

  ASSERT_TRUE(run.run(interactive));

  EXPECT_EQ(run.ws.result.resultValid, 1);
  // The x was taken by the wait at the end, and no other key was asked for.
  EXPECT_EQ(run.device.keysLeft(), 0U);
  // The sum is 5 - 5 + 2.5 = 2.5 and the average 2.5 / 3, shown with seven digits and no zero
  // before the point. 5 and 2.5 lie above it, -5 below.
  const std::vector<std::string> expected = {
      "",
      " ------------------------------------- Results ---------------------------------",
      "",
      " Data :  3",
      "",
      " Sum :  2.5",
      "",
      " Average :  .8333333",
      "",
      " More than the Average :  2",
      "",
      " Less than the Average :  1",
      "",
      "",
      " Sum up finished. The data above had already been saved.",
      "",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(run.row(static_cast<int>(i) + 1), expected[i]) << "row " << i + 1;
  }
}

TEST(SumUpResults, BandLinesFollowAKeyAfterTheDivideLine) {
  StatsRun run;
  run.storeDivides({90, 80, 60});
  run.setList({95, 80, 60, 59.5F});
  run.device.line("ready");

  EXPECT_FALSE(run.run(interactive));

  // The keys ran out at the divide line: nothing below it yet, no result
  // marked as held by the screen, but the computation is done.
  EXPECT_EQ(run.row(14), " Data Divide>>>>>>>>>>>>>>>");
  EXPECT_EQ(run.row(15), "");
  EXPECT_EQ(run.row(16), "");
  // Three thresholds make four bands: above the first, two between neighbours and below the last.
  EXPECT_EQ(run.ws.result.resultDivideCount, 4);

  StatsRun full;
  full.storeDivides({90, 80, 60});
  full.setList({95, 80, 60, 59.5F});
  // The first space passes the divide line, the second the wait at the end.
  full.device.line("ready").key(' ').key(' ');
  ASSERT_TRUE(full.run(interactive));
  // 80 and 60 equal a threshold and count in the band that has it as its lower bound; 59.5 is the
  // one value below 60.
  const std::vector<std::string> expected = {
      " Data Divide>>>>>>>>>>>>>>>",
      "",
      " More than  90  exist 1",
      " Between  80  and  90  exist 1",
      " Between  60  and  80  exist 1",
      " Less than  60  exsit 1",
      "",
      " Sum up finished. The data above had already been saved.",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(full.row(static_cast<int>(i) + 14), expected[i]) << "row " << i + 14;
  }
}

TEST(SumUpHeldResult, AskedUntilYOrNInAnyCase) {
  struct Case {
    std::vector<std::string> answers;
    bool recomputed;
  };
  // A single letter is required: "yes" and "no" are asked again just like an empty answer.
  for (const Case& c : {Case{{"y"}, true}, Case{{"Y"}, true}, Case{{"n"}, false},
                        Case{{"yes", "", "N"}, false}, Case{{"no", "y"}, true}}) {
    StatsRun run;
    holdResult(run.ws);
    run.setList({10, 20});
    run.device.line("ready");
    for (const std::string& answer : c.answers) run.device.line(answer);
    // One frame before the last answer is typed: the question asked so far.
    run.device.key('x');
    ASSERT_TRUE(run.run(interactive)) << c.answers.back();

    // 10 + 20 = 30 after a new computation, 123 when the held result was kept.
    EXPECT_EQ(run.ws.result.resultSum, c.recomputed ? 30 : 123) << c.answers.back();
    EXPECT_EQ(run.ws.result.resultValid, 1);
    // The last frame is the results screen; the one before it still shows the menu with the
    // questions and answers.
    const TextScreen& asked = run.device.frames[run.device.frames.size() - 2];
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      // Each round takes two rows, question and answer: the first is in rows 11 and 12, the third
      // in rows 15 and 16.
      const int row = 11 + 2 * static_cast<int>(i);
      EXPECT_EQ(rowText(asked, row), " There is an result already, make new statistics ? Y/N");
      // An empty answer leaves the question mark alone, because rowText drops the blank behind it.
      EXPECT_EQ(rowText(asked, row + 1), c.answers[i].empty() ? "?" : "? " + c.answers[i]);
    }
    EXPECT_EQ(rowText(asked, 10), "") << "a blank line comes before the question";
  }
}

TEST(SumUpHeldResult, NoShowsTheHeldFiguresWithTheCurrentThresholds) {
  StatsRun run;
  holdResult(run.ws);
  // Values typed after the held sum-up, and thresholds changed since.
  run.setList({10, 20, 30, 40});
  run.storeDivides({70, 30});
  run.device.line("ready").line("N").key(' ').key(' ');

  ASSERT_TRUE(run.run(interactive));

  // The number of data comes from the present list of four, while the sum, average and counts
  // below are the held ones.
  EXPECT_EQ(run.row(4), " Data :  4");
  EXPECT_EQ(run.row(6), " Sum :  123");
  EXPECT_EQ(run.row(8), " Average :  41");
  EXPECT_EQ(run.row(10), " More than the Average :  2");
  EXPECT_EQ(run.row(12), " Less than the Average :  1");
  // The limits 70 and 30 are read from the file now; the counts 4, 5 and 6 are the held bands and
  // were not counted from the list.
  EXPECT_EQ(run.row(16), " More than  70  exist 4");
  EXPECT_EQ(run.row(17), " Between  30  and  70  exist 5");
  EXPECT_EQ(run.row(18), " Less than  30  exsit 6");
  EXPECT_EQ(run.ws.result.resultDivideCount, 3) << "the held result was changed";
}

TEST(SumUpFailures, ASettingsFileErrorGoesToTheCrashTrap) {
  StatsRun run;
  // A directory where the settings file should be cannot be opened as one.
  std::filesystem::create_directory(run.settingsPath());
  run.setList({1});
  run.device.line("ready").key('x');

  // The failure comes while the menu is being drawn, before "ready" is read, and the trap lets the
  // run return normally.
  ASSERT_TRUE(run.run(interactive));

  ASSERT_EQ(run.crashes.size(), 1U);
  EXPECT_EQ(run.crashes[0].trap, Trap::CrashTrap);
  EXPECT_NE(run.crashes[0].code, 0);
  EXPECT_EQ(run.ws.result.resultValid, 0);
  // The label is printed before the file is read, so the row ends there with neither Open nor
  // Close.
  EXPECT_EQ(run.row(5), "  Data Divide:");
}

TEST(SumUpFailures, ASumBeyondTheSingleRangeIsAnOverflowForTheCrashTrap) {
  StatsRun run;
  const float big = std::numeric_limits<float>::max();
  // Each value fits a single, but their sum is twice the largest one and does not.
  run.setList({big, big});
  run.device.line("ready").key('x');

  ASSERT_TRUE(run.run(interactive));

  ASSERT_EQ(run.crashes.size(), 1U);
  EXPECT_EQ(run.crashes[0].trap, Trap::CrashTrap);
  EXPECT_EQ(run.crashes[0].code, kOverflow);
  // The result must not be marked as held when its computation failed; the menu would otherwise
  // offer it on the next sum-up.
  EXPECT_EQ(run.ws.result.resultValid, 0);
  // Checks all rows, so that an infinite sum cannot have reached the screen before the failure was
  // raised.
  for (int row = 1; row <= kTextRows; ++row) EXPECT_EQ(run.row(row).find("inf"), std::string::npos);
}

}  // namespace
}  // namespace tallimor
