// The count of starts that failed at once, and the line the stop leaves.
#include "supervisor/restart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "recovery/recovery_run.h"
#include "support/os_calls_guard.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

TEST(FailedStarts, AreReadFromTheirTextAndAnythingElseIsNone) {
  const std::vector<std::pair<const char*, FailedStarts>> cases = {
      {"2 75", {2, 75}}, {"0 0", {0, 0}}, {nullptr, {}}, {"", {}},
      {"2", {}},         {"2 75x", {}},   {"-1 75", {}}, {"two 75", {}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parseFailedStarts(text), expected) << (text == nullptr ? "(none)" : text);
  }
}

TEST(FailedStarts, CountOnlyTheSameFailureBeforeTheMainScreen) {
  struct Case {
    FailedStarts before;
    bool duringStartUp;
    int code;
    FailedStarts after;
    bool stops;
  };
  for (const Case& c : {
           Case{{0, 0}, true, 75, {1, 75}, false}, Case{{1, 75}, true, 75, {2, 75}, false},
           Case{{2, 75}, true, 75, {3, 75}, true},
           Case{{2, 75}, true, 57, {1, 57}, false},  // another failure starts again
           Case{{2, 75}, false, 75, {0, 0}, false},  // the start went through this time
       }) {
    const FailedStarts after = afterCrash(c.before, c.duringStartUp, c.code);
    EXPECT_EQ(after, c.after) << c.before.count << " " << c.before.code << " then " << c.code;
    EXPECT_EQ(tooManyFailedStarts(after), c.stops);
  }
}

TEST(FailedStarts, TravelToTheFreshInstanceThroughTheEnvironmentOnly) {
  setenv(kFailedStartsVariable, "2 61", 1);
  EXPECT_EQ(takeFailedStarts(), (FailedStarts{2, 61}));
  EXPECT_EQ(std::getenv(kFailedStartsVariable), nullptr) << "programs it starts do not see it";
  EXPECT_EQ(takeFailedStarts(), FailedStarts{});
}

// The stop's line names what the failure that ended the last start was met
// on: the directory that refused to have a file made, the file the system
// refused, or the path that is no file at all.
TEST(FailedStarts, TheStopNamesWhatTheLastFailureWasMetOnAndWhy) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.file("error.tmi"));
  ASSERT_EQ(mkfifo(dir.file("irgent.log").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", dir.file("line.dll").c_str()), 0);
  testing::writeBytes(dir.file("TMir 1.TMF"), {});
  const std::string head = "Tallimor stopped: its start failed 3 times running (failure code ";
  const std::vector<std::pair<Failure, std::string>> cases = {
      {Failure(kPermissionDenied, EACCES, dir.file("MARKS.TMF")),
       "70); it could not make \"MARKS.TMF\" in the directory \"" + dir.path() +
           "\": " + std::strerror(EACCES) + "."},
      {Failure(kPathNotFound, ENOENT, dir.file("GONE/MARKS.TMF")),
       "76); it could not make \"MARKS.TMF\" in the directory \"" + dir.file("GONE") +
           "\": " + std::strerror(ENOENT) + "."},
      {Failure(kPermissionDenied, EACCES, dir.file("TMir 1.TMF")),
       "70); \"" + dir.file("TMir 1.TMF") + "\": " + std::strerror(EACCES) + "."},
      {Failure(kPathFileAccessError, 0, dir.file("error.tmi")),
       "75); \"" + dir.file("error.tmi") +
           "\" is in the way, a directory: move it aside and start again."},
      {Failure(kPathFileAccessError, 0, dir.file("irgent.log")),
       "75); \"" + dir.file("irgent.log") +
           "\" is in the way, a FIFO: move it aside and start again."},
      {Failure(kPathFileAccessError, 0, dir.file("line.dll")),
       "75); \"" + dir.file("line.dll") +
           "\" is in the way, a link that leads nowhere: move it aside and start again."},
      {Failure(kDeviceIoError), "57); it is not restarted again."},
  };
  for (const auto& [failure, tail] : cases) {
    SCOPED_TRACE(failure.path);
    EXPECT_EQ(failedStartsMessage({3, failure.code}, failure), head + tail);
  }
}

// The directory a test makes read-only as an ordinary user meets it: root
// ignores the permission bits, so the calls that make, rename or remove a
// name in it are refused here instead.
std::string readOnlyDirectory;

// True for a path whose name lies directly in the read-only directory.
bool inReadOnlyDirectory(const char* path) {
  const std::string name(path);
  return name.size() > readOnlyDirectory.size() && name.starts_with(readOnlyDirectory + "/") &&
         name.find('/', readOnlyDirectory.size() + 1) == std::string::npos;
}

// Refuses as EACCES; returns -1.
int refused() {
  errno = EACCES;
  return -1;
}

void makeDirectoryReadOnly(const std::string& directory) {
  readOnlyDirectory = directory;
  osCalls().open = [](const char* path, int flags, mode_t mode) {
    struct stat info {};
    if (inReadOnlyDirectory(path) && (flags & O_CREAT) != 0 && ::lstat(path, &info) != 0) {
      return refused();
    }
    if (std::string(path) == readOnlyDirectory && (flags & O_TMPFILE) == O_TMPFILE) {
      return refused();
    }
    return ::open(path, flags, mode);
  };
  osCalls().mkdir = [](const char* path, mode_t mode) {
    return inReadOnlyDirectory(path) ? refused() : ::mkdir(path, mode);
  };
  osCalls().rename = [](const char* from, const char* to) {
    return inReadOnlyDirectory(from) || inReadOnlyDirectory(to) ? refused() : ::rename(from, to);
  };
  osCalls().unlink = [](const char* path) {
    return inReadOnlyDirectory(path) ? refused() : ::unlink(path);
  };
  osCalls().linkat = [](int fromDirectory, const char* from, int toDirectory, const char* to,
                        int flags) {
    return inReadOnlyDirectory(to) ? refused()
                                   : ::linkat(fromDirectory, from, toDirectory, to, flags);
  };
}

// A start directory the user may not write: the start fails at once, and
// the line the stop leaves names that directory and the system's reason.
TEST(FailedStarts, AReadOnlyStartDirectoryIsNamedWithTheReason) {
  RecoveryRun run;
  testing::TempDir state;
  testing::ScopedVariable stateHome("XDG_STATE_HOME", state.path().c_str());
  testing::OsCallsGuard guard;
  makeDirectoryReadOnly(run.dir.path());
  std::optional<Failure> crashed;
  run.screens.crashTrap = [&crashed](Console& c, Workspace& w, const Failure& failure) {
    crashed = failure;
    handleCrash(c, w, failure.code);
  };
  run.device.key('1').key(' ');
  const std::optional<ProgramEnd> end = run.start();

  ASSERT_TRUE(end.has_value());
  EXPECT_FALSE(end->restartWith.empty()) << "the crash handling ends in the restart";
  ASSERT_TRUE(crashed.has_value());
  EXPECT_EQ(crashed->code, kPermissionDenied);
  EXPECT_EQ(crashed->error, EACCES);
  EXPECT_EQ(failedStartsMessage({3, crashed->code}, *crashed),
            "Tallimor stopped: its start failed 3 times running (failure code 70); it could not "
            "make \"" +
                std::filesystem::path(crashed->path).filename().string() +
                "\" in the directory \"" + run.dir.path() + "\": " + std::strerror(EACCES) + ".");
  EXPECT_TRUE(testing::namesIn(run.dir.path()).empty()) << "nothing was made there";
  // The crash screen shows the code alone; the diagnostic log the reason.
  const testing::Bytes logged = testing::fileBytes(state.file("tallimor/log"));
  EXPECT_NE(std::string(logged.begin(), logged.end())
                .find(" crash \"" + crashed->path + "\": " + std::strerror(EACCES) +
                      " (failure code 70)\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tallimor
