// The count of starts that failed at once, and the file found in the way.
#include "recovery/restart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace tallimor {
namespace {

// A text counts only if the whole of it is two numbers that are not negative: "2 75x" fails on its
// tail, "-1 75" on its sign and "2" for want of a code. Each of these gives the empty record
// instead of an error, so a damaged value cannot stop a start.
TEST(FailedStarts, AreReadFromTheirTextAndAnythingElseIsNone) {
  const std::vector<std::pair<const char*, FailedStarts>> cases = {
      {"2 75", {2, 75}}, {"0 0", {0, 0}}, {nullptr, {}}, {"", {}},
      {"2", {}},         {"2 75x", {}},   {"-1 75", {}}, {"two 75", {}},
  };
  for (const auto& [text, expected] : cases) {
    // A null text has no characters to print, so the message names that row "(none)".
    EXPECT_EQ(parseFailedStarts(text), expected) << (text == nullptr ? "(none)" : text);
  }
}

TEST(FailedStarts, CountOnlyTheSameFailureBeforeTheMainScreen) {
  struct Case {
    FailedStarts before;
    bool duringStartUp;
    int code;
    FailedStarts after;
    // What tooManyFailedStarts says of the new record, not of the one before.
    bool stops;
  };
  for (const Case& c : {
           Case{{0, 0}, true, 75, {1, 75}, false}, Case{{1, 75}, true, 75, {2, 75}, false},
           Case{{2, 75}, true, 75, {3, 75}, true},
           Case{{2, 75}, true, 57, {1, 57}, false},  // another failure starts again
           Case{{2, 75}, false, 75, {0, 0}, false},  // the start went through this time
       }) {
    // From {2, 75}, a third 75 during start-up gives {3, 75} and reaches the limit; code 57
    // instead gives {1, 57} and does not.
    const FailedStarts after = afterCrash(c.before, c.duringStartUp, c.code);
    EXPECT_EQ(after, c.after) << c.before.count << " " << c.before.code << " then " << c.code;
    EXPECT_EQ(tooManyFailedStarts(after), c.stops);
  }
}

// Taking the record also removes the variable, so the count is handed over once.
TEST(FailedStarts, TravelToTheFreshInstanceThroughTheEnvironmentOnly) {
  setenv(kFailedStartsVariable, "2 61", 1);
  EXPECT_EQ(takeFailedStarts(), (FailedStarts{2, 61}));
  EXPECT_EQ(std::getenv(kFailedStartsVariable), nullptr) << "programs it starts do not see it";
  // The variable is gone by now, which reads as no failed starts, the same as a null text in the
  // parsing test.
  EXPECT_EQ(takeFailedStarts(), FailedStarts{});
}

// Each row puts one unusable thing under a name the program uses and expects both the path and the
// wording of the problem.
TEST(FileInTheWay, IsTheFirstOwnFileThatIsThereButCannotBeUsed) {
  using Make = std::function<void(const std::string&)>;
  const std::vector<std::tuple<std::string, Make, std::string>> cases = {
      {"error.tmi", [](const std::string& p) { std::filesystem::create_directory(p); },
       "a directory"},
      {"irgent.log", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
      {"line.dll", [](const std::string& p) { ASSERT_EQ(symlink("nowhere", p.c_str()), 0); },
       "a link that leads nowhere"},
  };
  for (const auto& [name, make, problem] : cases) {
    SCOPED_TRACE(name);
    // A new directory for each row, so the obstacle of one row cannot be the one found in the
    // next.
    testing::TempDir dir;
    // Ordinary files of the program around it are no trouble.
    testing::writeBytes(dir.file("error.tmi"), {});
    testing::writeBytes(dir.file("line.dll"), {});
    // The name must be free before the obstacle is made, since mkfifo and symlink fail on an
    // existing one. For irgent.log nothing was written, and remove then just returns false.
    std::filesystem::remove(dir.file(name));
    make(dir.file(name));
    const std::optional<FileInTheWay> found = fileInTheWay(dir.path());
    // Fatal, because the next lines dereference the result.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, dir.file(name));
    EXPECT_EQ(found->problem, problem);
    EXPECT_NE(
        failedStartsMessage({3, 75}, dir.path()).find("\"" + dir.file(name) + "\" is in the way"),
        std::string::npos);
  }
  // With one ordinary file and the other names missing nothing is in the way, so the message gives
  // the count and the failure code instead of a path.
  testing::TempDir clean;
  testing::writeBytes(clean.file("error.tmi"), {});
  EXPECT_FALSE(fileInTheWay(clean.path()).has_value()) << "missing files are made at the start";
  EXPECT_EQ(failedStartsMessage({3, 57}, clean.path()),
            "Tallimor stopped: its start failed 3 times running (failure code 57); it is not "
            "restarted again.");
}

}  // namespace
}  // namespace tallimor
