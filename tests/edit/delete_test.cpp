// Delete: the removal and the slots it leaves, and the confirmation.
#include "edit/delete.h"

#include <gtest/gtest.h>

#include <array>

#include "edit_run.h"

namespace tallimor {
namespace {

// Checks the removal twice, first on a bare array through removeValues and then through the
// deleteData screen with answers queued on a simulated device. A screen run ends when the queued
// input is used up, so the last frame shows the prompt that was left waiting. Results are read
// from the workspace list, from the frames and from the device's clock, which moves on during
// pauses.
TEST(RemoveValues, ClosesTheGapAndLeavesTheOldTailInTheFreedSlots) {
  struct Case {
    int from;
    int to;
    bool wholeList;
    int count;
    // Slots 1 to 6 after the removal.
    std::array<float, 6> slots;
  };
  // The expected slots fit zeroing the stretch and then copying the tail down without clearing its
  // old place. For 1 to 4, slots 1 to 4 become 0, then the 5 goes to slot 1 and also stays in slot
  // 5.
  for (Case c : {Case{2, 3, false, 3, {1, 4, 5, 4, 5, 9}}, Case{4, 5, false, 3, {1, 2, 3, 0, 0, 9}},
                 Case{1, 1, false, 4, {2, 3, 4, 5, 5, 9}}, Case{1, 5, true, 0, {0, 0, 0, 0, 0, 9}},
                 Case{1, 5, false, 0, {0, 0, 0, 0, 0, 9}}, Case{3, 3, false, 4, {1, 2, 4, 5, 5, 9}},
                 Case{1, 4, false, 1, {5, 0, 0, 0, 5, 9}}}) {
    // Slot 6 lies beyond the list and must not change.
    std::array<float, 8> list = {7, 1, 2, 3, 4, 5, 9, 8};
    EXPECT_EQ(removeValues(list.data(), 5, c.from, c.to, c.wholeList), c.count)
        << c.from << "-" << c.to;
    EXPECT_EQ((std::array<float, 6>{list[1], list[2], list[3], list[4], list[5], list[6]}), c.slots)
        << c.from << "-" << c.to;
    EXPECT_EQ(list[0], 7.0F);
  }
}

TEST(Delete, AsksToConfirmTheStretch) {
  EditRun run{1, 2, 3, 4, 5};
  run.device.line("c").line("2").line("3");
  run.screen(deleteData);
  EXPECT_EQ(run.row(10), "");
  EXPECT_EQ(run.row(11), " From  2  To  3  will be deleted !!!");
  EXPECT_EQ(run.row(12), "   Are you sure ? Y/N");
  EXPECT_EQ(run.device.lastFrame().rowText(13).substr(0, 3), "?  ");
}

TEST(Delete, YesInAnyCaseRemovesTheStretch) {
  for (const char* answer : {"y", "Y", "yes", "YES", "Yes"}) {
    EditRun run{1, 2, 3, 4, 5};
    run.device.line("c").line("2").line("3").line(answer);
    run.screen(deleteData);
    EXPECT_EQ(run.list(), (std::vector<float>{1, 4, 5})) << answer;
    EXPECT_EQ(run.row(14), "");
    EXPECT_EQ(run.row(15), " Be deleted .");
    EXPECT_EQ(run.device.monotonicMs(), 2000);
  }
}

TEST(Delete, AnyOtherAnswerCancelsWithoutAPause) {
  // The near misses "ye" and "yess" show that the answer must match as a whole; an empty line
  // cancels too.
  for (const char* answer : {"n", "", "ye", "no", "yess", "N"}) {
    EditRun run{1, 2, 3, 4, 5};
    run.device.key('3').line("a").line(answer);
    run.menu();
    EXPECT_EQ(run.list(), (std::vector<float>{1, 2, 3, 4, 5})) << answer;
    EXPECT_TRUE(run.atEditMenu());
    EXPECT_EQ(run.device.monotonicMs(), 0);
    EXPECT_FALSE(run.everShown(" Be deleted ."));
  }
}

TEST(Delete, AllOrTheWholeStretchEmptiesTheList) {
  for (auto lines : {std::vector<const char*>{"a"}, std::vector<const char*>{"c", "1", "5"}}) {
    EditRun run{1, 2, 3, 4, 5};
    for (const char* line : lines) run.device.line(line);
    run.device.line("y");
    run.screen(deleteData);
    EXPECT_EQ(run.ws.dataCount, 0) << lines.size();
    // The lower count already hides the old values, so this checks that the slots themselves were
    // zeroed.
    EXPECT_EQ(run.ws.DataList[3], 0.0F);
  }
}

}  // namespace
}  // namespace tallimor
