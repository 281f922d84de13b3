// The lines said at the end of the run: each once, in the order noted.
#include "console/run_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallimor {
namespace {

TEST(RunNotices, EachLineIsSaidOnceInTheOrderNoted) {
  takeEndOfRunNotices();
  noteForEndOfRun("the printer is unknown");
  noteForEndOfRun("the journal could not be made");
  noteForEndOfRun("the printer is unknown");
  noteForEndOfRun("");
  EXPECT_EQ(takeEndOfRunNotices(),
            (std::vector<std::string>{"the printer is unknown", "the journal could not be made"}));
  EXPECT_TRUE(takeEndOfRunNotices().empty()) << "taken lines are not said again";
  noteForEndOfRun("the printer is unknown");
  EXPECT_EQ(takeEndOfRunNotices().size(), 1U) << "a later run's line is its own";
}

}  // namespace
}  // namespace tallimor
