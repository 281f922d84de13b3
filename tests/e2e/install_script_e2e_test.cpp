// scripts/install as a user runs it: into a prefix that does not exist yet,
// from the build the tests run in, never through sudo when that is not
// needed, and refusing what it does not understand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tmux_terminal.h"
#include "support/temp_dir.h"

namespace tallimor::e2e {
namespace {

const std::string kInstall = TALLIMOR_SOURCE_DIR "/scripts/install";

TEST(InstallScript, InstallsTheBuildBelowAPrefixThatDoesNotExistYet) {
  testing::TempDir dir;
  // A sudo that fails loudly: the temporary directory is ours to write, so
  // the script must not ask for it.
  const std::string fakeBin = dir.file("fake-bin");
  std::filesystem::create_directory(fakeBin);
  std::ofstream(fakeBin + "/sudo") << "#!/bin/sh\necho sudo was called >&2\nexit 1\n";
  std::filesystem::permissions(fakeBin + "/sudo", std::filesystem::perms::owner_all);
  const std::string path = fakeBin + ":" + std::getenv("PATH");

  const std::string prefix = dir.file("opt/tallimor/usr");
  const CommandResult run =
      runCommand({kInstall, "--prefix", prefix, "--from", TALLIMOR_BUILD_DIR}, {"PATH=" + path});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("sudo was called"), std::string::npos) << run.output;
  for (const char* file : {"bin/tallimor", "bin/tallimor-tool", "lib/tallimor/tallimor-help",
                           "lib/tallimor/tallimor-entry-help", "share/man/man1/tallimor.1.gz",
                           "share/man/man1/tallimor-tool.1.gz", "share/doc/tallimor/copyright",
                           "share/doc/tallimor/changelog.gz"}) {
    EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;
  }
  if (!std::filesystem::exists(TALLIMOR_BUILD_DIR "/tallimor-report")) return;
  // The installed tool finds the installed report program.
  const std::string marks = dir.file("marks.csv");
  std::ofstream(marks) << "72\n64\n";
  const std::string data = dir.file("MARKS.TMF");
  ASSERT_EQ(runCommand({prefix + "/bin/tallimor-tool", "import", marks, "-o", data}).status, 0);
  const CommandResult report =
      runCommand({prefix + "/bin/tallimor-tool", "report", data, "-o", dir.file("marks.pdf")});
  EXPECT_EQ(report.status, 0) << report.output;
  EXPECT_TRUE(std::filesystem::exists(dir.file("marks.pdf")));
}

TEST(InstallScript, SaysHowItIsUsedAndRefusesWhatItDoesNotKnow) {
  testing::TempDir dir;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* output;  // the start of what it writes
  } cases[] = {
      {{"--help"}, 0, "Usage: scripts/install [--prefix DIR"},
      {{"--prefix"}, 2, "install: --prefix needs a directory\n"},
      {{"--from", dir.path()}, 2, "install: "},
      {{"--bogus"}, 2, "install: unknown argument --bogus"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{kInstall};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandResult run = runCommand(argv);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_TRUE(run.output.starts_with(c.output)) << run.output;
  }
  // Nothing was installed or built by a refused run.
  EXPECT_TRUE(testing::namesIn(dir.path()).empty());
}

}  // namespace
}  // namespace tallimor::e2e
