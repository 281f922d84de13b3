// The program as `cmake --install` leaves it: moved to another prefix, it
// still finds its help programs in lib/tallimor/, and its manual pages are
// there.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using InstalledProgramE2eTest = ProgramTest;

TEST_F(InstalledProgramE2eTest, RunsItsHelpProgramsFromWhereverItIsInstalled) {
  const std::string prefix =
      (std::filesystem::path(terminal->directory()).parent_path() / "prefix").string();
  CommandResult installed =
      runCommand({"cmake", "--install", TALLIMOR_BUILD_DIR, "--prefix", prefix});
  ASSERT_EQ(installed.status, 0) << installed.output;
  for (const char* file :
       {"bin/tallimor", "lib/tallimor/tallimor-help", "lib/tallimor/tallimor-entry-help",
        "bin/tallimor-tool", "share/man/man1/tallimor.1.gz", "share/man/man1/tallimor-tool.1.gz",
        "share/doc/tallimor/copyright", "share/doc/tallimor/changelog.gz"}) {
    EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;
  }

  // Started through a link elsewhere, by a name on no search path.
  std::filesystem::create_symlink(prefix + "/bin/tallimor", terminal->directory() + "/marks");
  terminal->start("./marks");
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("2");
  ASSERT_TRUE(terminal->waitForText("Tallimor 1.5 Help"));
  terminal->press({"Escape"});
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
}

}  // namespace
}  // namespace tallimor::e2e
