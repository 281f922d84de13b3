// The report program ends with the tallimor-tool that started it, however
// the tool ends, and then replaces nothing. The report program is held
// where it reads the paper size, from a FIFO this test keeps open without
// writing, until the tool is gone; the test takes in the orphans, so it can
// wait for the report program itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "system/parent_tie.h"
#include "system/program_start.h"
#include "tool/tool_fixtures.h"

namespace tallimor {
namespace {

using testing::fileBytes;
using testing::namesIn;
using testing::TempDir;

const std::string kTool = TALLIMOR_BUILD_DIR "/tallimor-tool";
const std::string kReport = TALLIMOR_BUILD_DIR "/tallimor-report";

class ReportProgramTiedToItsParent : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef __linux__
    // The report program, orphaned, becomes this process's child.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
#else
    GTEST_SKIP() << "only Linux hands orphans to a process that asks for them";
#endif
    testing::writeProgramFile(dir.file("marks.tmf"), *testing::listOf({72.5F, 80, 91}));
    testing::writeBytes(dir.file("marks.svg"), {'o', 'l', 'd', '\n'});
    ASSERT_EQ(mkfifo(dir.file("paper").c_str(), 0600), 0);
  }
  void TearDown() override {
    if (paperWriter >= 0) close(paperWriter);
  }

  // Waits until the report program opens the FIFO for its paper size, and
  // holds it open there, writing nothing.
  bool holdTheReportAtItsPaper() {
    for (int tries = 0; tries < 1000; ++tries) {
      paperWriter = open(dir.file("paper").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (paperWriter >= 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // The first child to end within ten seconds, its wait status in status;
  // -1 when none did.
  static pid_t awaitAnyChild(int& status) {
    for (int tries = 0; tries < 1000; ++tries) {
      const pid_t ended = waitpid(-1, &status, WNOHANG);
      if (ended > 0) return ended;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  // The output as the old one, and nothing made beside it.
  void expectNothingReplaced() {
    const testing::Bytes output = fileBytes(dir.file("marks.svg"));
    EXPECT_EQ(std::string(output.begin(), output.end()), "old\n") << "the output was replaced";
    std::vector<std::string> names = namesIn(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"marks.svg", "marks.tmf", "paper"}));
  }

  TempDir dir;
  int paperWriter = -1;
};

TEST_F(ReportProgramTiedToItsParent, ItEndsWithTheToolKilledOrToldToStopAndReplacesNothing) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string paper = "PAPERCONF=" + dir.file("paper");
    const pid_t tool =
        startProgram({kTool, "report", dir.file("marks.tmf"), "-o", dir.file("marks.svg")},
                     ProgramLookup::Path, {}, {paper, "PAPERSIZE="});
    ASSERT_GT(tool, 0);
    ASSERT_TRUE(holdTheReportAtItsPaper());
    ASSERT_EQ(kill(tool, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);

    // The FIFO is still open: a report program left running would wait on.
    const pid_t report = awaitAnyChild(status);
    EXPECT_GT(report, 0) << "the report program outlived the tool";
    close(paperWriter);
    paperWriter = -1;
    if (report < 0) awaitAnyChild(status);
    expectNothingReplaced();
  }
}

TEST_F(ReportProgramTiedToItsParent, ThePipeAloneEndsItWhereTheSystemSendsNoSignal) {
  const pid_t parent = fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    // A parent that ties the report program by the pipe only, then waits.
    ParentTie tie;
    if (tie.open() != 0) _exit(2);
    const pid_t child =
        startProgram({kReport, "report", dir.file("marks.tmf"), "-o", dir.file("marks.svg")},
                     ProgramLookup::Path, [&tie] { tie.keepPipeInChild(); },
                     {tie.environmentEntry(), "PAPERCONF=" + dir.file("paper"), "PAPERSIZE="});
    if (child < 0) _exit(3);
    tie.releaseChildEnd();
    for (;;) pause();
  }
  ASSERT_TRUE(holdTheReportAtItsPaper());
  ASSERT_EQ(kill(parent, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(parent, &status, 0), parent);

  const pid_t report = awaitAnyChild(status);
  ASSERT_GT(report, 0) << "the report program outlived its parent";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  expectNothingReplaced();
}

}  // namespace
}  // namespace tallimor
