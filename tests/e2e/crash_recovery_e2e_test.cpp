// Every way the real program can end badly keeps the list: a failure under
// the crash trap, a fatal signal, the terminal closed under it and a request
// to stop. Each is followed by a new start that offers the emergency file
// and loads it back, value for value.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_fixture.h"
#include "system/forced_fallbacks.h"

namespace tallimor::e2e {
namespace {

// The values typed before each ending, and how the main screen shows them.
const std::vector<std::string> kTyped = {"12.5", "-3", "1e5", ".0001", "7"};
const std::vector<std::string> kShown = {" 1  :  12.5", " 2  : -3", " 3  :  100000", " 4  :  .0001",
                                         " 5  :  7"};

class CrashRecoveryE2eTest : public ProgramTest {
 protected:
  // Starts the program and types the values.
  void startAndType() {
    startProgram();
    ASSERT_NO_FATAL_FAILURE(reachMainScreen());
    for (const std::string& value : kTyped) enterLine(value);
    ASSERT_TRUE(terminal->waitForRow(9, kShown.back()));
  }

  // The process number of the supervisor (the program the start script
  // runs) or of the program it watches.
  pid_t supervisorPid() { return childOf(terminal->format("#{pane_pid}")); }
  pid_t programPid() { return childOf(std::to_string(supervisorPid())); }

  pid_t childOf(const std::string& parent) {
    CommandResult found = runCommand({"pgrep", "-P", parent, "-x", "tallimor"});
    return found.status == 0 ? static_cast<pid_t>(std::stol(found.output)) : -1;
  }

  // The red crash screen up to its restart message, then a key.
  void throughTheCrashScreen(const std::string& code) {
    ASSERT_TRUE(terminal->waitForText("  This program is error now."));
    ASSERT_TRUE(terminal->waitForRow(7, "  Error number : " + code));
    ASSERT_TRUE(terminal->waitForText(" Save successfully ."));
    ASSERT_TRUE(terminal->waitForText("  The program will restart. Press any key to continue..."));
    EXPECT_TRUE(isShade(terminal->cells()[6][3].fg, Shade::Red));
    terminal->type("x");
  }

  // From the start menu of a new instance: "1", the offer, "y", and the
  // main screen with the list back, shown as expected.
  void acceptTheOffer(const std::vector<std::string>& expected = kShown) {
    ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
    terminal->type("1");
    ASSERT_TRUE(terminal->waitForText(" Load it again? Y/N"));
    const std::vector<std::string> rows = terminal->rows();
    EXPECT_EQ(rows[8], "  Note from Irgent Saving:");
    EXPECT_EQ(rows[10], "  IT was saved as : TMir 1.TMF");
    terminal->type("y");
    ASSERT_TRUE(terminal->waitForRow(
        3, " Tallimor: the marks of a class, kept, summed up and printed  || TMir 1.TMF"));
    ASSERT_TRUE(terminal->waitForRow(9, expected.back()));
    const std::vector<std::string> back = terminal->rows();
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(back[4 + i], expected[i]);
  }

  // Waits until the file exists (the supervisor saves after the end).
  bool waitForFile(const std::string& name) {
    const auto path = std::filesystem::path(terminal->directory()) / name;
    for (int tries = 0; tries < 300; ++tries) {
      if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void startAgainAndAccept(const std::vector<std::string>& expected = kShown) {
    startProgram();
    ASSERT_NO_FATAL_FAILURE(acceptTheOffer(expected));
  }
};

TEST_F(CrashRecoveryE2eTest, AFailureUnderTheCrashTrapRestartsAndTheListComesBack) {
  ASSERT_NO_FATAL_FAILURE(startAndType());
  // The settings file becomes a directory: the sum-up cannot read it.
  const auto settings = std::filesystem::path(terminal->directory()) / "line.dll";
  std::filesystem::remove(settings);
  std::filesystem::create_directory(settings);
  enterLine("start");
  ASSERT_TRUE(terminal->waitForText("  This program is error now."));
  const std::string code = terminal->rows()[6].substr(std::string("  Error number : ").size());
  EXPECT_NE(code, "");
  ASSERT_NO_FATAL_FAILURE(throughTheCrashScreen(code));
  // The restarted program runs in the same terminal, below the crashed one.
  ASSERT_NO_FATAL_FAILURE(acceptTheOffer());
}

TEST_F(CrashRecoveryE2eTest, AFatalSignalShowsTheCrashScreenRestartsAndTheListComesBack) {
  ASSERT_NO_FATAL_FAILURE(startAndType());
  const pid_t program = programPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGSEGV), 0);
  ASSERT_NO_FATAL_FAILURE(throughTheCrashScreen("5"));
  ASSERT_NO_FATAL_FAILURE(acceptTheOffer());

  // Leaving the restarted program leaves the crashed one and its
  // supervisor too, with the terminal as it was.
  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("7");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 0, settings kept yes", 20000));
}

TEST_F(CrashRecoveryE2eTest, ClosingTheTerminalSavesTheList) {
  ASSERT_NO_FATAL_FAILURE(startAndType());
  terminal->close();
  ASSERT_TRUE(waitForFile("irgent.log"));
  ASSERT_NO_FATAL_FAILURE(startAgainAndAccept());
}

TEST_F(CrashRecoveryE2eTest, ARequestToStopSavesTheListAndEnds) {
  ASSERT_NO_FATAL_FAILURE(startAndType());
  const pid_t supervisor = supervisorPid();
  ASSERT_GT(supervisor, 0);
  ASSERT_EQ(kill(supervisor, SIGTERM), 0);
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 1, settings kept yes"));
  EXPECT_TRUE(showsText(terminal->rows(), "the list was saved as \"TMir 1.TMF\""));
  terminal->close();
  ASSERT_NO_FATAL_FAILURE(startAgainAndAccept());
}

TEST_F(CrashRecoveryE2eTest, AProgramKilledOutrightLeavesTheTerminalAsItWas) {
  ASSERT_NO_FATAL_FAILURE(startAndType());
  const pid_t program = programPid();
  ASSERT_GT(program, 0);
  // No handler runs for SIGKILL: the terminal is left raw, and the
  // supervisor puts it back.
  ASSERT_EQ(kill(program, SIGKILL), 0);
  ASSERT_NO_FATAL_FAILURE(throughTheCrashScreen("7"));
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("3");
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 0, settings kept yes", 20000));
}

TEST_F(CrashRecoveryE2eTest, AHelpProgramRunningAtTheCrashGoesWithTheProgram) {
  if (!TALLIMOR_LINUX_CALLS) {
    GTEST_SKIP() << "without Linux's signal at a parent's death nothing ends the help program with "
                    "the program";
  }
  ASSERT_NO_FATAL_FAILURE(startAndType());
  enterLine("help");
  ASSERT_TRUE(terminal->waitForText("Data Entry Help"));
  const pid_t program = programPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGSEGV), 0);
  ASSERT_NO_FATAL_FAILURE(throughTheCrashScreen("5"));
  // Every key reaches the restarted program, none a help program left over.
  ASSERT_NO_FATAL_FAILURE(acceptTheOffer());
}

TEST_F(CrashRecoveryE2eTest, AStopBeforeTheRestartedProgramHoldsValuesKeepsTheEarlierOffer) {
  ASSERT_NO_FATAL_FAILURE(startAndType());
  const pid_t supervisor = supervisorPid();
  ASSERT_EQ(kill(programPid(), SIGSEGV), 0);
  ASSERT_NO_FATAL_FAILURE(throughTheCrashScreen("5"));
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  // The restarted copy is told to stop at its start menu: its list is empty,
  // so it saves nothing, and the next start still offers the real list.
  const pid_t restarted = childOf(std::to_string(supervisor));
  ASSERT_GT(restarted, 0);
  ASSERT_EQ(kill(restarted, SIGTERM), 0);
  ASSERT_TRUE(terminal->waitForText(kEndedMark));
  // The terminal is still there: the line says what happened.
  EXPECT_TRUE(terminal->waitForText(
      "Tallimor was told to stop; the list was empty, so nothing was saved.", 1000));
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(terminal->directory()) / "TMir 2.TMF"));
  terminal->close();
  ASSERT_NO_FATAL_FAILURE(startAgainAndAccept());
}

// Power loss, or every process of the program killed at once: no supervisor
// is left to save the list, and the journal on the disk brings it back.
class PowerLossE2eTest : public CrashRecoveryE2eTest {
 protected:
  // Stops both processes before killing them, so neither sees the other go
  // and nothing of the program runs after the chosen instant.
  void killEveryProcess() {
    const pid_t supervisor = supervisorPid();
    const pid_t program = programPid();
    ASSERT_GT(supervisor, 0);
    ASSERT_GT(program, 0);
    for (int signal : {SIGSTOP, SIGKILL}) {
      ASSERT_EQ(kill(supervisor, signal), 0);
      ASSERT_EQ(kill(program, signal), 0);
    }
    ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 137"));
    terminal->close();
  }
};

TEST_F(PowerLossE2eTest, TheTypedListComesBackAfterEveryProcessIsKilled) {
  // At once, the instant the last value is on the screen, and after a while.
  for (int idleMs : {0, 500}) {
    terminal = std::make_unique<TmuxTerminal>();  // a fresh directory for each
    ASSERT_NO_FATAL_FAILURE(startAndType());
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    ASSERT_NO_FATAL_FAILURE(killEveryProcess());
    ASSERT_NO_FATAL_FAILURE(startAgainAndAccept()) << "killed after " << idleMs << " ms";
  }
}

TEST_F(PowerLossE2eTest, AnArrangedListComesBackArrangedAfterEveryProcessIsKilled) {
  // It waits for a line a pause shows: a quarter of the program's timings keeps it
  // there long enough for every poll of a loaded machine.
  terminal->setTimeScale("0.25");
  ASSERT_NO_FATAL_FAILURE(startAndType());
  enterLine("edit");
  ASSERT_TRUE(terminal->waitForText(" 2. Arrage"));
  terminal->type("2");
  ASSERT_TRUE(terminal->waitForText(" < a >= all"));
  enterLine("a");
  ASSERT_TRUE(terminal->waitForText(" max to min ( > ) OR min to max ( < ) ?"));
  enterLine("<");
  ASSERT_TRUE(terminal->waitForText("   Ready !!!"));
  ASSERT_NO_FATAL_FAILURE(killEveryProcess());
  ASSERT_NO_FATAL_FAILURE(startAgainAndAccept(
      {" 1  : -3", " 2  :  .0001", " 3  :  7", " 4  :  12.5", " 5  :  100000"}));
}

TEST_F(PowerLossE2eTest, AListSavedJustBeforeLeavesNoSecondCopy) {
  ASSERT_NO_FATAL_FAILURE(startAndType());
  ASSERT_NO_FATAL_FAILURE(saveInStartDirectory("marks"));
  ASSERT_NO_FATAL_FAILURE(killEveryProcess());
  const std::filesystem::path directory = terminal->directory();
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  EXPECT_FALSE(std::filesystem::exists(directory / "TMir 1.TMF"));
  EXPECT_FALSE(std::filesystem::exists(directory / ".tallimor-journal-1"));
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names += entry.path().filename().string() + " ";
  }
  EXPECT_EQ(names.find("TMir"), std::string::npos) << names;
  EXPECT_NE(names.find("MARKS.tmf"), std::string::npos) << "the saved file stays: " << names;
}

// Whether the process runs still: it exists and is no zombie waiting for a
// parent (an orphan's new parent may take its time to reap it).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] != 'Z';
}

// How many instances of the program run in the pane's session.
int programsInPane(TmuxTerminal& terminal) {
  const CommandResult found =
      runCommand({"pgrep", "-s", terminal.format("#{pane_pid}"), "-x", "tallimor"});
  return static_cast<int>(std::count(found.output.begin(), found.output.end(), '\n'));
}

TEST_F(CrashRecoveryE2eTest, AStartThatFailsAtOnceNeitherPilesUpProcessesNorLoopsForEver) {
  // The crash flag file is a directory: every start crashes after "1".
  std::filesystem::create_directory(std::filesystem::path(terminal->directory()) / "error.tmi");
  startProgram();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("start " + std::to_string(round));
    ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
    EXPECT_EQ(programsInPane(*terminal), 2) << "the supervisor and the program, nothing under them";
    terminal->type("1");
    ASSERT_TRUE(terminal->waitForText("  This program is error now."));
    ASSERT_TRUE(terminal->waitForText("  The program will restart. Press any key to continue..."));
    terminal->type("x");
  }
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 1, settings kept yes"));
  const std::string text = unwrapped(terminal->rows());
  EXPECT_NE(text.find("Tallimor stopped: its start failed 3 times running (failure code "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"" + terminal->directory() + "/error.tmi\" is in the way, a directory"),
            std::string::npos)
      << text;
  EXPECT_EQ(programsInPane(*terminal), 0);
  // The empty list of each failed start is saved nowhere.
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(terminal->directory()) / "TMir 1.TMF"));
}

TEST_F(CrashRecoveryE2eTest, AJournalThatCannotBeReadIsKeptAndNamedAsTheProgramEnds) {
  terminal->writeFile(".tallimor-journal-1", std::string(300, 'x'));
  startProgram();
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("3");
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 0, settings kept yes", 20000));
  const std::string journal = terminal->directory() + "/.tallimor-journal-1";
  const std::string text = unwrapped(terminal->rows());
  EXPECT_NE(text.find("Tallimor could not read the list journal \"" + journal +
                      "\"; it is kept as \"" + journal + ".unreadable\"."),
            std::string::npos)
      << text;
  EXPECT_EQ(std::filesystem::file_size(journal + ".unreadable"), 300U);
}

TEST_F(CrashRecoveryE2eTest, AJournalThatCannotBeReadIsNamedOnceThoughTheProgramRestarts) {
  terminal->writeFile(".tallimor-journal-1", std::string(300, 'x'));
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  ASSERT_EQ(kill(programPid(), SIGSEGV), 0);
  ASSERT_TRUE(terminal->waitForText("  The program will restart. Press any key to continue..."));
  terminal->type("x");
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("3");
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 0, settings kept yes", 20000));
  const std::string text = unwrapped(terminal->rows());
  const std::string line = "Tallimor could not read the list journal";
  const std::size_t first = text.find(line);
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "named once: " << text;
}

// On a disk too full for the journal the run goes on as ever; once it has
// ended, one line names the directory and the reason.
TEST_F(CrashRecoveryE2eTest, ARunWithoutItsJournalIsSaidOnceTheProgramEnds) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string disk = terminal->directory() + "/disk";
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs here";
  {
    std::ofstream filler(disk + "/filler");
    const std::string block(4096, 'f');
    while (filler << block && filler.flush()) {
    }
  }
  startProgram("cd disk && ");
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("7");
  enterLine("8");
  ASSERT_TRUE(terminal->waitForRow(6, " 2  :  8"));
  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("7");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  const bool ended = terminal->waitForText(kEndedMark + " status 0, settings kept yes", 20000);
  const std::string text = unwrapped(terminal->rows());
  umount2(disk.c_str(), MNT_DETACH);
  ASSERT_TRUE(ended) << text;
  const std::string line = "Tallimor could not keep its list journal in \"" + disk +
                           "\" (No space left on device): this run's list had no protection "
                           "against a power loss.";
  const std::size_t said = text.find(line);
  EXPECT_NE(said, std::string::npos) << text;
  EXPECT_EQ(text.find(line, said + 1), std::string::npos) << "said once: " << text;
}

TEST_F(CrashRecoveryE2eTest,
       ASupervisorKilledOutrightLeavesTheProgramToSaveTheListAndGiveTheTerminalBack) {
  if (!TALLIMOR_LINUX_CALLS) {
    GTEST_SKIP() << "without Linux's signal at a parent's death nothing ends the program with its "
                    "supervisor";
  }
  ASSERT_NO_FATAL_FAILURE(startShell());
  enterLine(kProgram);
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  for (const std::string& value : kTyped) enterLine(value);
  ASSERT_TRUE(terminal->waitForRow(9, kShown.back()));
  const pid_t supervisor = supervisorPid();
  const pid_t program = programPid();
  ASSERT_GT(program, 0);

  ASSERT_EQ(kill(supervisor, SIGKILL), 0);
  ASSERT_TRUE(terminal->waitFor("the program's end", [&](const std::vector<std::string>& rows) {
    return unwrapped(rows).find(
               "Tallimor lost its supervising process; the list was saved as "
               "\"TMir 1.TMF\" and is offered at the next start.") != std::string::npos;
  }));
  EXPECT_EQ(terminal->format("alternate=#{alternate_on} keypad=#{keypad_cursor_flag}"),
            "alternate=0 keypad=0");
  // The keys reach the shell, which answers in the terminal it got back.
  enterLine("echo Shell-$((40+2))");
  ASSERT_TRUE(terminal->waitForText("Shell-42"));
  EXPECT_FALSE(running(program)) << "the program has ended";

  enterLine(kProgram);
  ASSERT_NO_FATAL_FAILURE(acceptTheOffer());
}

TEST_F(CrashRecoveryE2eTest, AFatalSignalOfTheSupervisorAtTheCrashScreenGivesTheTerminalBack) {
  // The line wraps where a blank fell at the edge, which the capture drops.
  const auto withoutBlanks = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  };
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "a list of values" : "an empty list");
    terminal = std::make_unique<TmuxTerminal>();  // a fresh directory for each
    if (typed) {
      ASSERT_NO_FATAL_FAILURE(startAndType());
    } else {
      startProgram();
      ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
    }
    const pid_t supervisor = supervisorPid();
    ASSERT_EQ(kill(programPid(), SIGSEGV), 0);
    ASSERT_TRUE(terminal->waitForText("  The program will restart. Press any key to continue..."));
    // The program is gone: the supervisor's own fatal signal is handled as
    // a crash, not the shell's "Segmentation fault".
    ASSERT_EQ(kill(supervisor, SIGSEGV), 0);
    ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 1, settings kept yes"));
    const std::string shown = unwrapped(terminal->rows());
    const std::string line =
        typed ? "Tallimor's supervising process met a fatal signal; the list is kept and offered "
                "at the next start."
              : "Tallimor's supervising process met a fatal signal; the list was empty, so "
                "nothing was kept.";
    EXPECT_NE(withoutBlanks(shown).find(withoutBlanks(line)), std::string::npos) << shown;
    EXPECT_EQ(terminal->format("alternate=#{alternate_on} keypad=#{keypad_cursor_flag}"),
              "alternate=0 keypad=0");
    terminal->close();
    if (typed) {
      ASSERT_NO_FATAL_FAILURE(startAgainAndAccept());
    }
  }
}

}  // namespace
}  // namespace tallimor::e2e
