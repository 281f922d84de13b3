// Keys typed ahead on the real terminal: the frames they would replace at
// once never reach it, and every key refused in such a burst still rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using TypedAheadE2eTest = ProgramTest;

TEST_F(TypedAheadE2eTest, PagesTypedAheadSendOnlyTheLastPage) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  std::string values;
  for (int i = 1; i <= 200; ++i) values += std::to_string(5000 + i) + "\r";
  terminal->type(values);
  ASSERT_TRUE(terminal->waitForText(" 200  :  5200"));
  enterLine("scan");
  ASSERT_TRUE(terminal->waitForText("Press 'a' to scan all"));
  terminal->type("a");
  ASSERT_TRUE(terminal->waitForText(" 20  :  5020"));

  // One page on its own, for scale; then four pages typed at once.
  terminal->recordOutput();
  terminal->type(" ");
  ASSERT_TRUE(terminal->waitForText(" 21  :  5021"));
  const std::size_t onePage = terminal->recordedOutput().size();
  terminal->type("    ");
  ASSERT_TRUE(terminal->waitForText(" 120  :  5120"));
  const std::size_t fourPages = terminal->recordedOutput().size() - onePage;
  EXPECT_LT(fourPages, 2 * onePage) << "one page is " << onePage << " bytes";

  // The page shown is the one the four keys lead to, whole.
  const std::vector<std::string> rows = terminal->rows();
  EXPECT_EQ(rows[2], " 101  :  5101");
  EXPECT_EQ(rows[21], " 120  :  5120");
  EXPECT_EQ(rows[22], " ----------- Press any keys to continue , and press 's' to stop ----------");
}

TEST_F(TypedAheadE2eTest, EveryRefusedKeyOfABurstRings) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  terminal->recordOutput();
  // A line takes 255 keys; the three behind them are refused.
  terminal->type(std::string(258, '7'));
  ASSERT_TRUE(
      terminal->waitFor("the line typed to its end", [](const std::vector<std::string>& rows) {
        return rows.size() >= 21 && rows[20].starts_with(std::string(37, '7') + "=");
      }));
  const std::string output = terminal->recordedOutput();
  EXPECT_EQ(std::count(output.begin(), output.end(), '\a'), 3);
}

}  // namespace
}  // namespace tallimor::e2e
