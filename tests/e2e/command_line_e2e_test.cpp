// The program's first contact with a user at the shell: its options, and
// scripts/run starting it in the directory it was called from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

// What the program wrote on each stream, and its exit status.
struct Answer {
  int status = -1;
  std::string out;
  std::string err;
};

class CommandLineE2eTest : public ProgramTest {
 protected:
  // Runs the program with the arguments (as the shell splits them), its
  // output and error each into a file of the test's own directory.
  Answer answerTo(const std::string& arguments) {
    const std::string out = terminal->directory() + "/out";
    const std::string err = terminal->directory() + "/err";
    const CommandResult run =
        runCommand({"sh", "-c", "\"$0\" " + arguments + " >\"$1\" 2>\"$2\"", kProgram, out, err});
    return {run.status, fileText(out), fileText(err)};
  }

  static std::string fileText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
};

TEST_F(CommandLineE2eTest, HelpAndVersionAnswerOnStandardOutputAndExitZero) {
  for (const char* option : {"--help", "-h"}) {
    const Answer usage = answerTo(option);
    EXPECT_EQ(usage.status, 0) << option;
    EXPECT_TRUE(usage.out.starts_with("Usage: tallimor [--help | --version]\n")) << usage.out;
    for (const char* told : {"takes no", "directory it is started in", "line.dll", "error.tmi",
                             "TALLIMOR_SOUND", "TALLIMOR_PRINTER", "man tallimor",
                             "$XDG_STATE_HOME/tallimor/log", "~/.local/state/tallimor/log"}) {
      EXPECT_NE(usage.out.find(told), std::string::npos) << told;
    }
    EXPECT_EQ(usage.err, "") << option;
  }
  const Answer version = answerTo("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tallimor 1.5\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(CommandLineE2eTest, AnyOtherArgumentIsNamedInOneLineOnStandardErrorWithStatusTwo) {
  struct Case {
    const char* arguments;
    const char* named;
  };
  for (const Case& c : {Case{"--bogus", "'--bogus'"}, Case{"marks.tmf", "'marks.tmf'"},
                        Case{"--help extra", "'extra'"}, Case{"-", "'-'"}}) {
    const Answer refused = answerTo(c.arguments);
    EXPECT_EQ(refused.status, 2) << c.arguments;
    EXPECT_TRUE(refused.err.starts_with("tallimor: ")) << refused.err;
    EXPECT_NE(refused.err.find(c.named), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << refused.err;
    EXPECT_EQ(refused.out, "") << c.arguments;
  }
}

TEST_F(CommandLineE2eTest, AnAnswerThatCannotBeWrittenIsAFailure) {
  const CommandResult closed = runCommand({"sh", "-c", "\"$0\" --help >&-", kProgram});
  EXPECT_EQ(closed.status, 1);
  EXPECT_NE(closed.output.find("tallimor: cannot write"), std::string::npos) << closed.output;
}

// A checkout holding the real scripts/run and, for its build, a stand-in
// that notes the targets it was asked for and puts the program built for
// these tests where the build would leave it.
std::filesystem::path makeCheckout(const std::filesystem::path& where) {
  namespace fs = std::filesystem;
  const fs::path sources = fs::path(TALLIMOR_TEST_DATA).parent_path().parent_path();
  const fs::path checkout = where / "checkout";
  fs::create_directories(checkout / "scripts");
  fs::copy_file(sources / "scripts" / "run", checkout / "scripts" / "run");
  std::ofstream(checkout / "scripts" / "build")
      << "#!/bin/sh\n"
         "checkout=$(cd \"$(dirname \"$0\")/..\" && pwd)\n"
         "echo \"$TALLIMOR_TARGETS\" > \"$checkout/built\"\n"
         "mkdir -p \"$checkout/$1\"\n"
         "ln -sf '"
      << kProgram << "' \"$checkout/$1/tallimor\"\n";
  fs::permissions(checkout / "scripts" / "build", fs::perms::owner_all);
  return checkout;
}

TEST_F(CommandLineE2eTest, ScriptsRunBuildsInTheCheckoutAndStartsTheProgramWhereItWasCalled) {
  namespace fs = std::filesystem;
  const fs::path home = terminal->directory();
  const fs::path checkout = makeCheckout(home);
  fs::create_directory(home / "marks");
  ASSERT_NO_FATAL_FAILURE(startShell());
  enterLine("cd marks && ../checkout/scripts/run");
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  std::ifstream built(checkout / "built");
  ASSERT_TRUE(built) << "the checkout's build ran";
  std::set<std::string> targets{std::istream_iterator<std::string>(built), {}};
  for (const char* target : {"tallimor", "tallimor-help", "tallimor-entry-help", "tallimor-tool"}) {
    EXPECT_EQ(targets.count(target), 1U) << target << " is built";
  }

  // Saved with an empty path: the start directory, which is marks.
  enterLine("71");
  ASSERT_NO_FATAL_FAILURE(saveInStartDirectory("class"));
  EXPECT_TRUE(fs::exists(home / "marks" / "CLASS.tmf"));
  EXPECT_FALSE(fs::exists(checkout / "CLASS.tmf"));

  // Leaving goes back to the shell, still in marks.
  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("7");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  ASSERT_TRUE(terminal->waitForText("PROMPT$", 20000));
  enterLine("pwd");
  ASSERT_TRUE(terminal->waitForText((home / "marks").string()));
  for (const fs::directory_entry& entry : fs::directory_iterator(checkout)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "scripts" || name == "build" || name == "built") << name;
  }
}

}  // namespace
}  // namespace tallimor::e2e
