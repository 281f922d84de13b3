// Finding the running executable from its first argument, the way other
// systems than Linux must, and the kernel's answer on Linux.
#include "system/own_executable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "system/forced_fallbacks.h"

namespace tallimor {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct OwnExecutableTest : ::testing::Test {
  TempDir dir;
  std::string root = fs::canonical(dir.path()).string();

  void makeExecutable(const std::string& path, bool executable = true) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
  }
};

TEST_F(OwnExecutableTest, AnArgumentIsResolvedAsTheShellFoundIt) {
  makeExecutable(root + "/bin/tallimor");
  makeExecutable(root + "/first/tallimor", false);  // on the path, but not executable
  fs::create_directories(root + "/elsewhere");
  fs::create_symlink(root + "/bin/tallimor", root + "/elsewhere/marks");
  const std::string path = root + "/first:" + root + "/elsewhere:" + root + "/bin";
  const struct {
    std::string argument;
    std::string found;
  } cases[] = {
      {root + "/elsewhere/marks", root + "/bin/tallimor"},  // a path, through a link
      {root + "/bin/../bin/tallimor", root + "/bin/tallimor"},
      {"marks", root + "/bin/tallimor"},     // found on the path, the link resolved
      {"tallimor", root + "/bin/tallimor"},  // the first executable one on the path
      {"missing", ""},
      {root + "/bin/missing", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(executableFromArgument(c.argument, path), c.found) << c.argument;
  }
}

TEST_F(OwnExecutableTest, AnEmptyEntryOfThePathIsTheCurrentDirectory) {
  makeExecutable(root + "/tallimor");
  const fs::path before = fs::current_path();
  fs::current_path(root);
  const std::string found = executableFromArgument("tallimor", "/nonexistent:");
  fs::current_path(before);
  EXPECT_EQ(found, root + "/tallimor");
}

TEST(OwnExecutable, IsThisTestProgramWhateverItsArgumentSays) {
  // On Linux the kernel answers; elsewhere argv[0] decides, so only there
  // does a wrong argument give a wrong answer.
#if TALLIMOR_LINUX_CALLS
  EXPECT_EQ(ownExecutable("no-such-name"), fs::canonical("/proc/self/exe").string());
#else
  EXPECT_EQ(ownExecutable("no-such-name"), "");
#endif
}

// The tool and the printer find their programs with no argument at hand: the
// first argument noted at the start answers where the kernel does not,
// resolved in the directory the program was started in.
TEST(OwnExecutable, WithoutAnArgumentTheOneNotedAtTheStartAnswers) {
  const fs::path self = fs::canonical("/proc/self/exe");
  const fs::path before = fs::current_path();
  fs::current_path(self.parent_path());
  noteFirstArgument(("./" + self.filename().string()).c_str());
  fs::current_path("/");
  const std::string found = ownExecutable("");
  fs::current_path(before);
  EXPECT_EQ(found, self.string());
}

}  // namespace
}  // namespace tallimor
