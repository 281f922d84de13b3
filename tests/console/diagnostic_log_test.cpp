// The diagnostic log: where it lies, what one line says, and that a log that
// cannot be written never stops the program nor lands anywhere else.
#include "console/diagnostic_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "support/non_regular_files.h"
#include "support/os_calls_guard.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using testing::ScopedVariable;
using testing::TempDir;

// Checks the diagnostic log at three levels: the path worked out from the environment, the text of
// one line, and the file that logDiagnostic writes. Environment variables are set for the length
// of a scope and point into temporary directories, so each test works on a log of its own. A
// second directory, outside, shows whether a write has followed a link. The last test swaps
// entries of the osCalls() table to bring about failures that a working disk would not give.
std::string text(const std::string& path) {
  const testing::Bytes bytes = testing::fileBytes(path);
  return {bytes.begin(), bytes.end()};
}

TEST(DiagnosticLog, LiesInTheStateDirectoryOrBelowHomeWhenThatIsNotAbsolute) {
  // An empty or relative state directory counts like an unset one. When HOME is no absolute path
  // either, the result is empty: there is no place for a log.
  const std::vector<std::tuple<const char*, const char*, std::string>> cases = {
      {"/state", "/home/u", "/state/tallimor/log"},
      {nullptr, "/home/u", "/home/u/.local/state/tallimor/log"},
      {"", "/home/u", "/home/u/.local/state/tallimor/log"},
      {"relative/state", "/home/u", "/home/u/.local/state/tallimor/log"},
      {nullptr, nullptr, ""},
      {"state", "home", ""},
  };
  for (const auto& [state, home, expected] : cases) {
    SCOPED_TRACE(std::string(state ? state : "(unset)") + " " + (home ? home : "(unset)"));
    ScopedVariable stateHome("XDG_STATE_HOME", state);
    ScopedVariable homeDir("HOME", home);
    EXPECT_EQ(diagnosticLogPath(), expected);
  }
}

TEST(DiagnosticLog, ALineTellsTimeOperationPathReasonAndCode) {
  const std::string line =
      diagnosticLine(std::time(nullptr), "save", Failure(kDiskFull, ENOSPC, "/d/MARKS.tmf"));
  // regex_match needs the whole text to fit, so diagnosticLine gives no line end; logDiagnostic
  // adds it when it writes.
  EXPECT_TRUE(std::regex_match(
      line, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4} save "/d/MARKS\.tmf": )" +
                       std::string(std::strerror(ENOSPC)) + R"( \(failure code 61\))")))
      << line;
  // A failure of the program's own has no system reason; a name with a line
  // end in it stays on one line.
  EXPECT_NE(diagnosticLine(0, "open", Failure(kBadRecordLength))
                .find(" open: no system error (failure code 59)"),
            std::string::npos);
  // What the program's own checks refuse says what they found.
  EXPECT_NE(diagnosticLine(0, "save", Failure(kPathFileAccessError, 0, "/d/FIFO.tmf"))
                .find(" save \"/d/FIFO.tmf\": it is no regular file (a directory, a FIFO, a "
                      "device or a link that leads nowhere) (failure code 75)"),
            std::string::npos);
  // EINVAL supplies the reason here, while the line end inside the name shows as one question
  // mark.
  EXPECT_NE(diagnosticLine(0, "open", Failure(kBadFileName, EINVAL, "/d/A\nB.tmf"))
                .find(" open \"/d/A?B.tmf\": "),
            std::string::npos);
}

// Nothing in a path or a finding reaches the reader's terminal as a
// control: C0, DEL and C1, as a UTF-8 character or as a byte of its own.
// Printable characters beyond ASCII stay as they are.
TEST(DiagnosticLog, ControlCharactersInPathsAndFindingsShowAsQuestionMarks) {
  // A C1 control written as two UTF-8 bytes becomes one question mark, not two. The bytes 0x80 to
  // 0x9F also occur inside printable characters, such as the 0x82 in the euro sign, so they can't
  // be replaced without looking at the sequence around them. An incomplete sequence or a lone byte
  // above that range stays as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A\x1b]2;T\x07", "A?]2;T?"},
      {"line\nend\r\x7f", "line?end??"},
      {"csi\xc2\x9b"
       "31m",
       "csi?31m"},
      {"osc\xc2\x9d"
       "0;T\xc2\x9c",
       "osc?0;T?"},
      {"c1\xc2\x80\xc2\x9f", "c1??"},
      {"byte\x9b"
       "1m\x85",
       "byte?1m?"},
      {"zo\xc3\xab \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0",
       "zo\xc3\xab \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0"},
      {"latin\xe9", "latin\xe9"},
      {"cut\xc2", "cut\xc2"},
  };
  for (const auto& [raw, shown] : cases) {
    SCOPED_TRACE(raw);
    // The same raw text goes in once as the path and once as the finding, because both end up in
    // the line.
    EXPECT_NE(diagnosticLine(0, "open", Failure(kBadFileName, EINVAL, raw))
                  .find(" open \"" + shown + "\": "),
              std::string::npos);
    EXPECT_NE(diagnosticLine(0, "open", Failure::found(kDeviceIoError, "/d/A.tmf", raw))
                  .find("\": " + shown + " (failure code 57)"),
              std::string::npos);
  }
}

TEST(DiagnosticLog, AFindingOfTheProgramsOwnIsItsReason) {
  EXPECT_NE(diagnosticLine(0, "open",
                           Failure::found(kDeviceIoError, "/d/A.tmf", "its count of values is -3"))
                .find(" open \"/d/A.tmf\": its count of values is -3 (failure code 57)"),
            std::string::npos);
  // A system error, when there is one, is the reason.
  Failure both = Failure::found(kDeviceIoError, "/d/A.tmf", "found");
  // With both present, the finding gives way to the system's own text.
  both.error = EIO;
  EXPECT_NE(diagnosticLine(0, "open", both).find(std::string(": ") + std::strerror(EIO) + " ("),
            std::string::npos);
}

// Past its bound the log moves aside to log.1, in place of the one before;
// a link at log.1 is replaced, never followed.
TEST(DiagnosticLog, StaysBoundedByMovingTheOlderLogAside) {
  TempDir state;
  TempDir outside;
  ScopedVariable stateHome("XDG_STATE_HOME", state.path().c_str());
  const std::string log = state.file("tallimor/log");
  logDiagnostic("save", Failure(kDiskFull, ENOSPC, "/d/FIRST.tmf"));
  const std::string first = text(log);
  // Fills the log to 9 bytes under 1 MiB: the first line, the padding of 1048576 less that line
  // less 10, and one line end. Any further line then crosses the bound.
  const std::string older = std::string((1 << 20) - first.size() - 10, 'o') + "\n";
  { std::ofstream(log, std::ios::app) << older; }
  const std::string kept = text(log);
  ASSERT_LT(kept.size(), std::size_t{1} << 20);
  // Were log.1 opened for writing instead of replaced, the old log would land in the outside
  // directory through this link.
  ASSERT_EQ(symlink(outside.file("elsewhere").c_str(), state.file("tallimor/log.1").c_str()), 0);

  logDiagnostic("save", Failure(kDiskFull, ENOSPC, "/d/SECOND.tmf"));
  EXPECT_EQ(text(state.file("tallimor/log.1")), kept) << "the older log as it was";
  EXPECT_TRUE(testing::namesIn(outside.path()).empty()) << "no file through the link";
  const std::string fresh = text(log);
  EXPECT_NE(fresh.find(" save \"/d/SECOND.tmf\": "), std::string::npos) << fresh;
  // Only the new line is in the fresh log; the one that crossed the bound is not written to the
  // old log as well.
  EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 1) << fresh;

  // A log under its bound takes the line as it is.
  logDiagnostic("save", Failure(kDiskFull, ENOSPC, "/d/THIRD.tmf"));
  // Position 0 means that the earlier line still begins the file, so the third was added behind
  // it.
  EXPECT_EQ(text(log).find(fresh), 0U);
  EXPECT_EQ(text(state.file("tallimor/log.1")), kept);
}

TEST(DiagnosticLog, MakesItsDirectoriesAndAddsOneLineForEachFailure) {
  TempDir home;
  // With no state directory set, the whole chain .local/state/tallimor has to be made below an
  // empty home.
  ScopedVariable stateHome("XDG_STATE_HOME", nullptr);
  ScopedVariable homeDir("HOME", home.path().c_str());
  logDiagnostic("save", Failure(kPermissionDenied, EACCES, "/d/MARKS.tmf"));
  logDiagnostic("open", Failure(kFileNotFound, ENOENT, "/d/OLD.tmf"));

  const std::string log = home.file(".local/state/tallimor/log");
  const std::string written = text(log);
  const std::size_t first = written.find(" save \"/d/MARKS.tmf\": ");
  const std::size_t second = written.find(" open \"/d/OLD.tmf\": ");
  EXPECT_NE(first, std::string::npos) << written;
  EXPECT_NE(second, std::string::npos) << written;
  EXPECT_LT(first, second);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2);
  struct stat info {};
  ASSERT_EQ(stat(log.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: the owner alone may read and write
  // the log, or enter its directory.
  EXPECT_EQ(info.st_mode & 0777, 0600U);
  ASSERT_EQ(stat(home.file(".local/state/tallimor").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);
}

TEST(DiagnosticLog, ALogThatCannotBeWrittenIsSkippedAndNothingLandsElsewhere) {
  using Block = std::function<bool(const TempDir& state, const TempDir& outside)>;
  // Each case puts an obstacle in place and returns whether that worked, so a failed set-up stops
  // the test instead of passing as a skipped log.
  const std::vector<std::pair<const char*, Block>> cases = {
      {"the folder is a file",
       [](const TempDir& state, const TempDir&) {
         testing::writeBytes(state.file("tallimor"), {'x'});
         return true;
       }},
      {"the log is a directory",
       [](const TempDir& state, const TempDir&) {
         return std::filesystem::create_directories(state.file("tallimor/log"));
       }},
      {"the log is a link to a missing file",
       [](const TempDir& state, const TempDir& outside) {
         std::filesystem::create_directory(state.file("tallimor"));
         // Opening this link with creation allowed would make the missing file outside, which the
         // check on that directory would show.
         return symlink(outside.file("made").c_str(), state.file("tallimor/log").c_str()) == 0;
       }},
      {"the log is a FIFO nobody reads",
       [](const TempDir& state, const TempDir&) {
         std::filesystem::create_directory(state.file("tallimor"));
         // A plain open for writing waits on a FIFO until somebody reads, so the call must come
         // back without waiting or the test would hang.
         return testing::makeSpecialFile(state.file("tallimor/log"), S_IFIFO);
       }},
  };
  for (const auto& [what, block] : cases) {
    SCOPED_TRACE(what);
    TempDir state;
    TempDir outside;
    ScopedVariable stateHome("XDG_STATE_HOME", state.path().c_str());
    ASSERT_TRUE(block(state, outside));
    // Set just before the call, so that an error number left by the failing log would show up as a
    // change.
    errno = EBADF;
    logDiagnostic("save", Failure(kDiskFull, ENOSPC, "/d/MARKS.tmf"));
    EXPECT_EQ(errno, EBADF) << "the caller's errno is kept";
    EXPECT_TRUE(testing::namesIn(outside.path()).empty()) << "no file through the link";
  }
}

TEST(DiagnosticLog, GoesThroughTheCallTableAndSurvivesItsFailures) {
  TempDir state;
  ScopedVariable stateHome("XDG_STATE_HOME", state.path().c_str());
  const std::string log = state.file("tallimor/log");
  {
    testing::OsCallsGuard guard;
    // The write fails after the log has been opened, so the file is there but stays empty, and the
    // failure does not reach the caller.
    osCalls().write = [](int, const void*, std::size_t) -> ssize_t {
      errno = EIO;
      return -1;
    };
    logDiagnostic("save", Failure(kDiskFull, ENOSPC, "/d/A.tmf"));
  }
  EXPECT_EQ(text(log), "") << "the write went through the table";
  {
    testing::OsCallsGuard guard;
    // A disk that takes a few bytes a time gets the whole line all the same.
    osCalls().write = [](int fd, const void* buffer, std::size_t size) {
      // Passes on at most 5 bytes to the real write and returns the short count; the log has to
      // continue from there until the closing line end is out.
      return ::write(fd, buffer, std::min<std::size_t>(size, 5));
    };
    logDiagnostic("save", Failure(kDiskFull, ENOSPC, "/d/B.tmf"));
  }
  const std::string written = text(log);
  EXPECT_NE(written.find(" save \"/d/B.tmf\": "), std::string::npos) << written;
  EXPECT_EQ(written.back(), '\n');
  {
    testing::OsCallsGuard guard;
    osCalls().mkdir = [](const char*, mode_t) {
      errno = EACCES;
      return -1;
    };
    // The earlier steps left the directory behind; without removing it the refused mkdir would not
    // stand in the log's way.
    std::filesystem::remove_all(state.file("tallimor"));
    logDiagnostic("save", Failure(kDiskFull, ENOSPC, "/d/C.tmf"));
  }
  EXPECT_TRUE(testing::namesIn(state.path()).empty());
}

}  // namespace
}  // namespace tallimor
