// Signal actions: a handler set runs, an ignored signal is lost, the action
// found is put back as it was, and held signals wait until the hold ends.
#include "system/signal_actions.h"

#include <gtest/gtest.h>

namespace tallimor {
namespace {

volatile sig_atomic_t caught = 0;
void count(int) { caught = caught + 1; }

TEST(SignalActions, HandledIgnoredPutBackAndHeld) {
  const struct sigaction before = signalAction(SIGUSR1);
  caught = 0;
  handleSignal(SIGUSR1, count);
  raise(SIGUSR1);
  EXPECT_EQ(caught, 1);

  struct sigaction previous {};
  ignoreSignal(SIGUSR1, &previous);
  raise(SIGUSR1);
  EXPECT_EQ(caught, 1) << "an ignored signal is lost";
  restoreSignalAction(SIGUSR1, previous);
  raise(SIGUSR1);
  EXPECT_EQ(caught, 2) << "the handler found is back";

  {
    const HeldSignals held({SIGUSR1, SIGUSR2});
    raise(SIGUSR1);
    EXPECT_EQ(caught, 2) << "held back";
  }
  EXPECT_EQ(caught, 3) << "let in once the hold ends";
  // The mask is as it was: a signal raised now arrives at once.
  raise(SIGUSR1);
  EXPECT_EQ(caught, 4);
  restoreSignalAction(SIGUSR1, before);
}

}  // namespace
}  // namespace tallimor
