// The run's journal when it cannot be had: a directory that takes no journal
// or a disk too full for its blocks leaves the run without power-loss
// protection, which the screens never show, so it is told once in the
// diagnostic log and as the run ends.
#include "supervisor/run_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/run_notices.h"
#include "support/os_calls_guard.h"
#include "support/own_diagnostic_log.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

TEST(RunJournal, ARunWithoutItsJournalIsToldOnceWithTheDirectoryAndTheReason) {
  const testing::TempDir dir;
  testing::SmallDisk disk(dir.file("disk"), "64k");
  TALLIMOR_REQUIRE_MOUNTED(disk);
  disk.fillUp();
  // The first two cases need no help from failCalls, since the filled disk and the absent
  // directory make the system itself refuse. The third names a directory that does exist, so its
  // error has to come from a replaced open.
  const struct {
    const char* what;
    std::string directory;
    int error;
    std::function<void()> failCalls;
  } cases[] = {
      {"a full disk", disk.path(), ENOSPC, [] {}},
      {"a missing directory", dir.file("missing"), ENOENT, [] {}},
      {"a read-only directory", dir.path(), EROFS,
       [] {
         osCalls().open = [](const char* path, int flags, mode_t mode) {
           // Only an open that would create a file with the journal's prefix in its path is
           // refused; every other open still reaches the system.
           if ((flags & O_CREAT) != 0 && std::strstr(path, kJournalNamePrefix) != nullptr) {
             errno = EROFS;
             return -1;
           }
           return ::open(path, flags, mode);
         };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::OwnDiagnosticLog log;
    // Notices left from earlier are taken and dropped here, because the comparison below expects
    // this run's notice and no other.
    takeEndOfRunNotices();
    // Declared ahead of the run, so it is destroyed after it and the replaced open outlasts the
    // journal.
    testing::OsCallsGuard guard;
    c.failCalls();
    Workspace ws;
    initialiseWorkspace(ws);
    RunJournal run(c.directory);
    run.commit(ws);
    EXPECT_EQ(log.text(), "") << "no journal is wanted before the list holds a value";
    // Values go in from index 1: the first makes dataCount 1 and lands in DataList[1]. Three
    // commits meet the same failure, yet the log may gain just one line.
    for (float value : {1.5F, 2.5F, 3.5F}) {
      ws.DataList[static_cast<std::size_t>(++ws.dataCount)] = value;
      run.commit(ws);
    }
    EXPECT_FALSE(run.journal().written());
    const std::string reason = std::strerror(c.error);
    const std::string told = log.text();
    // Only the end of the line is compared, so whatever the log puts before the message is left
    // open.
    EXPECT_TRUE(told.ends_with(" list journal: this run goes on without power-loss protection \"" +
                               c.directory + "\": " + reason + "\n"))
        << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(takeEndOfRunNotices(),
              std::vector<std::string>{"Tallimor could not keep its list journal in \"" +
                                       c.directory + "\" (" + reason +
                                       "): this run's list had no protection against a power "
                                       "loss."});
    run.journal().remove();
  }
}

TEST(RunJournal, AJournalThatCanBeKeptIsNotTold) {
  const testing::TempDir dir;
  const testing::OwnDiagnosticLog log;
  takeEndOfRunNotices();
  Workspace ws;
  initialiseWorkspace(ws);
  // The list gets a value before the first commit, as an empty one asks for no journal and
  // written() could not be expected to hold.
  ws.dataCount = 1;
  ws.DataList[1] = 4;
  RunJournal run(dir.path());
  run.commit(ws);
  EXPECT_TRUE(run.journal().written());
  EXPECT_EQ(log.text(), "");
  EXPECT_TRUE(takeEndOfRunNotices().empty());
  run.journal().remove();
}

}  // namespace
}  // namespace tallimor
