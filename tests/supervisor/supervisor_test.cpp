// What the supervisor makes of the way the program ended.
#include "supervisor/supervisor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "console/failure.h"

namespace tallimor {
namespace {

// The wait status of a real child that ends as the action makes it.
template <typename Action>
int statusOf(Action action) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGABRT, SIG_DFL);
    action();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

int exitedWith(int code) {
  return statusOf([code] { _exit(code); });
}
int killedBy(int signal) {
  return statusOf([signal] {
    ::signal(signal, SIG_DFL);
    raise(signal);
  });
}

TEST(Supervisor, DecidesByHowTheProgramEnded) {
  using enum AfterProgram;
  struct Case {
    int status;
    bool stopRequested;
    AfterProgram expected;
    const char* what;
  };
  const Case cases[] = {
      {exitedWith(0), false, Exit, "the exit screen"},
      {exitedWith(1), false, Exit, "a restore that failed"},
      {exitedWith(kExitWithoutTerminal), false, SaveWithoutTerminal, "the terminal went away"},
      {exitedWith(kExitWithoutTerminal), true, SaveWithoutTerminal, "told to stop"},
      {exitedWith(kExitTrapFailed), false, CrashWithTerminal, "a failure in a trap"},
      {killedBy(SIGSEGV), false, CrashWithTerminal, "SIGSEGV"},
      {killedBy(SIGBUS), false, CrashWithTerminal, "SIGBUS"},
      {killedBy(SIGFPE), false, CrashWithTerminal, "SIGFPE"},
      {killedBy(SIGILL), false, CrashWithTerminal, "SIGILL"},
      {killedBy(SIGABRT), false, CrashWithTerminal, "SIGABRT"},
      {killedBy(SIGHUP), false, SaveWithoutTerminal, "SIGHUP"},
      {killedBy(SIGTERM), false, SaveWithoutTerminal, "SIGTERM"},
      {killedBy(SIGKILL), false, CrashWithTerminal, "SIGKILL out of the blue"},
      {killedBy(SIGKILL), true, SaveWithoutTerminal, "SIGKILL after a stop took too long"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(afterProgram(c.status, false, c.stopRequested), c.expected) << c.what;
    EXPECT_EQ(afterProgram(c.status, true, c.stopRequested), Exit)
        << c.what << ": the program's own crash handling saved the list already";
  }
}

TEST(Supervisor, MakesWayForTheRestartTheProgramAskedFor) {
  for (const bool listSaved : {false, true}) {
    EXPECT_EQ(afterProgram(exitedWith(kExitRestart), listSaved, false), AfterProgram::Restart);
  }
}

TEST(Supervisor, ShowsACodeForEachFatalSignal) {
  EXPECT_EQ(failureCodeForSignal(SIGFPE), kDivisionByZero);
  EXPECT_EQ(failureCodeForSignal(SIGKILL), kOutOfMemory);
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGABRT}) {
    EXPECT_EQ(failureCodeForSignal(signal), kIllegalFunctionCall) << signal;
  }
}

// A stop request delivered in the one moment that a check of the stop flag
// followed by a blocking wait would leave open: the program, which does not
// end when told, still gets its grace and is then killed, long before it
// would have ended by itself. Run in a process of its own, which takes the
// supervisor's signals.
TEST(Supervisor, AStopRequestJustBeforeTheWaitBlocksStillEndsInTheGraceKill) {
  enum : int { kGraceKill = 0, kEndedByItself = 1, kTooLate = 2 };
  const int helper = statusOf([] {
    // Inherited by the program before the supervisor's own are taken.
    signal(SIGTERM, SIG_IGN);
    const pid_t program = fork();
    if (program == 0) {
      sleep(3);
      _exit(0);
    }
    installSupervisorSignals();
    bool sent = false;
    const auto started = std::chrono::steady_clock::now();
    const int status = waitForProgram(program, std::chrono::milliseconds(100), [&sent] {
      if (!sent) raise(SIGTERM);
      sent = true;
    });
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) _exit(kEndedByItself);
    _exit(std::chrono::steady_clock::now() - started < std::chrono::seconds(2) ? kGraceKill
                                                                               : kTooLate);
  });
  ASSERT_TRUE(WIFEXITED(helper));
  EXPECT_EQ(WEXITSTATUS(helper), kGraceKill) << "1: the program ended by itself; 2: killed late";
}

// A fatal signal that another process sends the supervisor while the
// program runs is meant for the program; one the supervisor raises itself
// (an abort of its own) is not, and ends the supervisor alone with status 1,
// the program left to see it gone. Each side runs in a process of its own,
// which takes the supervisor's signals.
TEST(Supervisor, PassesOnOnlyTheFatalSignalsSentFromOutside) {
  enum : int { kPassedOn = 10, kNotPassedOn = 11 };
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Waits for a sleeping program with the supervisor's signals; before it
  // first blocks, the supervisor aborts or says it is ready.
  const auto supervise = [&ready](bool aborts) {
    return [&ready, aborts] {
      // The program is ended by the signal passed on, whatever handler a
      // sanitizer set, even before it first runs.
      signal(SIGSEGV, SIG_DFL);
      const pid_t program = fork();
      if (program == 0) {
        sleep(3);
        _exit(0);
      }
      installSupervisorSignals();
      bool first = true;
      const int status = waitForProgram(program, std::chrono::seconds(5), [&] {
        if (!std::exchange(first, false)) return;
        if (aborts) abort();
        (void)!write(ready[1], "r", 1);
      });
      _exit(WIFSIGNALED(status) && WTERMSIG(status) == (aborts ? SIGABRT : SIGSEGV) ? kPassedOn
                                                                                    : kNotPassedOn);
    };
  };

  const int aborted = statusOf(supervise(true));
  EXPECT_TRUE(WIFEXITED(aborted) && WEXITSTATUS(aborted) == 1) << aborted;

  const pid_t helper = fork();
  if (helper == 0) supervise(false)();
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(kill(helper, SIGSEGV), 0);
  int sent = 0;
  ASSERT_EQ(waitpid(helper, &sent, 0), helper);
  EXPECT_TRUE(WIFEXITED(sent) && WEXITSTATUS(sent) == kPassedOn) << sent;
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace tallimor
