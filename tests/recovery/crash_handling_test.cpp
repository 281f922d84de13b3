// The CrashTrap: the crash flag, the red crash screen, the emergency save,
// its log entry and the restart, with the traps of the save and the log.
#include "recovery/crash_handling.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "file_screens/file_screen_fixture.h"
#include "files/settings_file.h"
#include "recovery_run.h"
#include "support/os_calls_guard.h"
#include "support/own_diagnostic_log.h"
#include "support/small_disk.h"
#include "support/unnamed_file_open.h"

namespace tallimor {
namespace {

using testing::fileBytes;

TEST(CrashHandling, SavesTheListLogsItAndRestarts) {
  RecoveryRun run;
  run.failOnEdit(kFileNotFound);
  run.typeValuesThenEdit({"12.5", "-7", "3e5"});
  run.device.key('x');  // the key of the restart
  std::optional<ProgramEnd> end = run.start();

  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 0);
  // A fresh instance takes this one's place; nothing runs on top of it.
  EXPECT_EQ(end->restartWith, "/opt/tallimor/tallimor");
  EXPECT_TRUE(run.device.programsRun.empty());

  const TextScreen& screen = run.device.lastFrame();
  EXPECT_EQ(run.row(5), std::string(19, ' ') + "  This program is error now.");
  EXPECT_EQ(run.row(7), "  Error number : 53");
  EXPECT_EQ(screen.cell(7, 3), (Cell{'E', 4, 7})) << "red on light grey";
  EXPECT_EQ(run.row(9), "  It will be close.");
  EXPECT_EQ(run.row(11), "  Your data may be lost.");
  EXPECT_EQ(run.row(13), "  Try to save the data...");
  EXPECT_EQ(run.row(15), "  Loading data...");
  EXPECT_EQ(run.row(17), " Save successfully .");
  EXPECT_EQ(run.row(19), "  The program will restart. Press any key to continue...");

  EXPECT_EQ(fileBytes(run.path("error.tmi")), (testing::Bytes{0x00, 0x00, 0x80, 0x3F}));
  ListRecord saved = run.storedList("TMir 1.TMF");
  EXPECT_EQ(valuesOf(saved), (std::vector<float>{12.5F, -7.0F, 3e5F}));
  EXPECT_EQ(saved.result.resultValid, 0);

  const LogEntry entry = readLastLogEntry(run.path("irgent.log"));
  EXPECT_EQ(entry, (LogEntry{run.console.dateText(), run.console.timeText(), "TMir 1.TMF", ""}));
}

TEST(CrashHandling, TakesTheFirstEmergencyFileThatIsMissingOrEmpty) {
  struct Case {
    std::vector<std::string> present;  // written with a header
    std::vector<std::string> empty;    // record 1 empty
    std::string chosen;
  };
  for (const Case& c : std::vector<Case>{
           {{}, {}, "TMir 1.TMF"},
           {{"TMir 1.TMF", "TMir 2.TMF"}, {}, "TMir 3.TMF"},
           {{"TMir 2.TMF"}, {"TMir 1.TMF"}, "TMir 1.TMF"},
       }) {
    RecoveryRun run;
    for (const std::string& name : c.present) run.writeList(name, {1});
    for (const std::string& name : c.empty) run.writeList(name, {1}, "");
    run.failOnEdit(kDeviceIoError);
    run.typeValuesThenEdit({"42"});
    run.start();
    EXPECT_EQ(valuesOf(run.storedList(c.chosen)), std::vector<float>{42.0F}) << c.chosen;
    EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, c.chosen);
  }
}

TEST(CrashHandling, AutoStatisticsRecomputesTheSavedResult) {
  RecoveryRun run;
  writeAutoStatistics(settingsFilePath(run.dir.path()), true);
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"1", "2", "6"});
  run.start();
  EXPECT_EQ(run.row(17), " Auto summing up befroe save ....");
  EXPECT_EQ(run.row(18), " Save successfully .");
  ListRecord saved = run.storedList("TMir 1.TMF");
  EXPECT_EQ(saved.result.resultValid, 1);
  EXPECT_EQ(saved.result.resultSum, 9.0F);
  EXPECT_EQ(saved.result.resultAverage, 3.0F);
  EXPECT_EQ(saved.result.resultAboveCount, 1);
  EXPECT_EQ(saved.result.resultBelowCount, 2);
}

TEST(CrashHandling, AnUnreadableSettingsFileDoesNotStopTheSave) {
  RecoveryRun run;
  std::filesystem::create_directory(run.path("line.dll"));
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"5"});
  run.start();
  EXPECT_EQ(run.row(17), " Save successfully .");
  EXPECT_EQ(valuesOf(run.storedList("TMir 1.TMF")), std::vector<float>{5.0F});
}

TEST(CrashHandling, AnAutoSumUpBeyondTheSingleRangeDoesNotStopTheSave) {
  RecoveryRun run;
  writeAutoStatistics(settingsFilePath(run.dir.path()), true);
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"3e38", "3e38"});
  run.start();
  EXPECT_EQ(run.row(18), " Save successfully .");
  ListRecord saved = run.storedList("TMir 1.TMF");
  EXPECT_EQ(valuesOf(saved), (std::vector<float>{3e38F, 3e38F}));
  EXPECT_EQ(saved.result.resultValid, 0);
}

// The start directory takes no new file (a full disk, no write permission):
// creating an emergency file, or the new file that is to become one, fails;
// every other file opens as usual.
int openWithoutNewEmergencyFiles(const char* path, int flags, mode_t mode) {
  struct stat info {};
  if ((std::strstr(path, "TMir") != nullptr && lstat(path, &info) != 0) ||
      testing::makesUnnamedFile(flags)) {
    errno = ENOSPC;
    return -1;
  }
  return ::open(path, flags, mode);
}

TEST(CrashHandling, AnEmergencyFileThatCannotBeUsedIsPassedOverForTheNextSerial) {
  // Where the links lead: a directory outside the one the program started in.
  const testing::TempDir outside;
  const std::string lost = outside.file("lost.TMF");
  const std::string empty = outside.file("empty.TMF");
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases = {
      {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a link that leads nowhere",
       [&](const std::string& p) { std::filesystem::create_symlink(lost, p); }},
      {"a link to an empty file",
       [&](const std::string& p) {
         testing::writeBytes(empty, {});
         std::filesystem::create_symlink(empty, p);
       }},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      // Record 1 claims a text of 65535 bytes: no record holds that.
      {"a file whose record 1 is no text",
       [](const std::string& p) {
         testing::writeBytes(p, {0xFF, 0xFF, 'j', 'u', 'n', 'k'});
       }},
      {"a read-only file",
       [](const std::string& p) {
         testing::writeBytes(p, {});
         chmod(p.c_str(), 0444);
         osCalls().open = testing::openAsOrdinaryUser;
       }},
  };
  for (const auto& [what, makeUnusable] : cases) {
    SCOPED_TRACE(what);
    testing::OsCallsGuard guard;
    RecoveryRun run;
    makeUnusable(run.path("TMir 1.TMF"));
    run.failOnEdit(kDeviceIoError);
    run.typeValuesThenEdit({"42", "7"});
    run.device.key('x');
    ASSERT_TRUE(run.start().has_value());
    EXPECT_EQ(run.row(17), " Save successfully .");
    EXPECT_EQ(valuesOf(run.storedList("TMir 2.TMF")), (std::vector<float>{42.0F, 7.0F}));
    EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, "TMir 2.TMF");

    // The next start offers the file really written and loads it.
    ProgramRun next(ShellSetup{"/opt/tallimor", run.dir.path()});
    next.screens.offerRestore = offerRestore;
    next.device.key('1').key('y');
    next.start();
    EXPECT_EQ(next.ws.fileName, "TMir 2.TMF");
    EXPECT_EQ(valuesOf(next.ws), (std::vector<float>{42.0F, 7.0F}));
    // Nothing is made or written where a link leads.
    EXPECT_FALSE(std::filesystem::exists(lost));
    EXPECT_EQ(testing::fileBytes(empty), testing::Bytes{});
  }
}

// A directory that takes no new file fails the save at once, with the log
// naming the file tried, also after a name that was passed over.
TEST(CrashHandling, AFailedSaveIsReportedAndStillLogged) {
  for (const bool firstIsADirectory : {false, true}) {
    SCOPED_TRACE(firstIsADirectory ? "TMir 1.TMF a directory" : "no emergency file yet");
    testing::OsCallsGuard guard;
    RecoveryRun run;
    if (firstIsADirectory) std::filesystem::create_directory(run.path("TMir 1.TMF"));
    osCalls().open = openWithoutNewEmergencyFiles;
    run.failOnEdit(kDeviceIoError);
    run.typeValuesThenEdit({"5"});
    run.device.key('x');
    const std::optional<ProgramEnd> end = run.start();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(run.row(17), "  Saving was failed.");
    EXPECT_EQ(run.row(18), "");
    EXPECT_EQ(run.row(19), "  Very   Sorry !!!");
    EXPECT_EQ(rowText(run.device.lastFrame(), 19).size(), 18U);
    EXPECT_EQ(run.row(21), "  The program will restart. Press any key to continue...");
    EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName,
              firstIsADirectory ? "TMir 2.TMF" : "TMir 1.TMF");
    EXPECT_EQ(end->restartWith, "/opt/tallimor/tallimor");
  }
}

// An emergency name the disk cannot even look at ends the search there: the
// save fails and the log names the name it failed on.
TEST(CrashHandling, ANameThatCannotBeLookedAtFailsTheSaveUnderItsName) {
  testing::OsCallsGuard guard;
  RecoveryRun run;
  osCalls().lstat = [](const char* path, struct stat* info) {
    if (std::strstr(path, "TMir") != nullptr) {
      errno = EIO;
      return -1;
    }
    return ::lstat(path, info);
  };
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"5"});
  run.device.key('x');
  ASSERT_TRUE(run.start().has_value());
  EXPECT_EQ(run.row(17), "  Saving was failed.");
  EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, "TMir 1.TMF");
}

TEST(CrashHandling, AFailedLogNamesTheSavedFileAndRestartsWithoutItsMessage) {
  RecoveryRun run;
  std::filesystem::create_directory(run.path("irgent.log"));
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"5"});
  run.device.key('x');
  const std::optional<ProgramEnd> end = run.start();
  ASSERT_TRUE(end.has_value());
  // The apology is 84 characters long and runs over into the next row.
  EXPECT_EQ(run.row(18), "");
  EXPECT_EQ(run.row(19) + run.row(20),
            " Sorry, although your file had been saved, the log of the program cannot be loaded.");
  EXPECT_EQ(run.row(21), "");
  EXPECT_EQ(run.row(22), " Your file was saved as TMir 1.TMF Please try it in manual.");
  EXPECT_EQ(run.row(23), "");
  EXPECT_EQ(end->restartWith, "/opt/tallimor/tallimor");
}

TEST(CrashHandling, WhenNeitherSaveNorLogWorksOnlyTheSaveFailureIsShown) {
  testing::OsCallsGuard guard;
  RecoveryRun run;
  osCalls().open = openWithoutNewEmergencyFiles;
  std::filesystem::create_directory(run.path("irgent.log"));
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"5"});
  run.device.key('x');
  const std::optional<ProgramEnd> end = run.start();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(run.row(19), "  Very   Sorry !!!");
  EXPECT_EQ(run.row(20), "");
  EXPECT_EQ(end->restartWith, "/opt/tallimor/tallimor");
}

TEST(CrashHandling, AFlagThatCannotBeWrittenStillSavesAndNamesTheFile) {
  RecoveryRun run;
  const std::string flag = run.path("error.tmi");
  run.screens.editMenu = [flag](Console&, Workspace&) {
    std::filesystem::remove(flag);
    std::filesystem::create_directory(flag);
    throw Failure{kDeviceIoError};
  };
  run.typeValuesThenEdit({"5"});
  run.device.key('x');
  ASSERT_TRUE(run.start().has_value());
  EXPECT_EQ(run.row(17), " Save successfully .");
  EXPECT_EQ(run.row(18), " Your file was saved as TMir 1.TMF Please try it in manual.");
  EXPECT_EQ(valuesOf(run.storedList("TMir 1.TMF")), std::vector<float>{5.0F});
}

// Every failure of the crash handling is in the diagnostic log with its
// cause, where the screen shows an apology at most: on a full disk the flag,
// the save and the log entry all fail, each with its file named.
TEST(CrashHandling, EachFailedStepIsToldInTheDiagnosticLogOnAFullDisk) {
  const testing::TempDir dir;
  testing::SmallDisk disk(dir.file("disk"), "64k");
  TALLIMOR_REQUIRE_MOUNTED(disk);
  disk.fillUp();
  const testing::OwnDiagnosticLog log;
  ProgramRun run(ShellSetup{"/opt/tallimor", disk.path()});
  run.screens.crashTrap = [](Console& c, Workspace& w, const Failure& failure) {
    handleCrash(c, w, failure.code);
  };
  run.screens.editMenu = [](Console&, Workspace&) { throw Failure{kDeviceIoError}; };
  run.device.key('1').line("5").line("edit").key('x');
  ASSERT_TRUE(run.start().has_value());
  EXPECT_EQ(run.row(19), "  Very   Sorry !!!");
  const std::string told = log.text();
  const std::string full = std::strerror(ENOSPC);
  for (const std::string& line :
       {" crash flag \"" + disk.file("error.tmi") + "\": " + full + " (failure code 61)\n",
        " emergency save \"" + disk.file("TMir 1.TMF") + "\": " + full + " (failure code 61)\n",
        " emergency log entry for \"TMir 1.TMF\" \"" + disk.file("irgent.log") + "\": " + full +
            " (failure code 61)\n"}) {
    EXPECT_NE(told.find(line), std::string::npos) << line << "in:\n" << told;
  }
}

// A log whose count no entry can follow, or that does not hold the entries
// its count says, fails the log step: the log says what the count was.
TEST(CrashHandling, ADamagedOrOversizedEmergencyLogIsToldWithWhatItsCountWas) {
  const struct {
    float count;
    std::string told;
  } cases[] = {
      {2.5F, "its entry count, 2.5, is no whole number from 0 up to 16777215"},
      {16777214.0F, "its entry count, 16777214, needs 1342177102 bytes, and it holds 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    const testing::OwnDiagnosticLog log;
    RecoveryRun run;
    RandomAccessFile damaged(run.path("irgent.log"), kEmergencyLogRecordLength,
                             RecordAccess::Write);
    damaged.writeSingle(1, c.count);
    damaged.close();
    run.failOnEdit(kDeviceIoError);
    run.typeValuesThenEdit({"5"});
    run.device.key('x');
    ASSERT_TRUE(run.start().has_value());
    EXPECT_EQ(run.row(22), " Your file was saved as TMir 1.TMF Please try it in manual.");
    EXPECT_NE(log.text().find(" emergency log entry for \"TMir 1.TMF\" \"" +
                              run.path("irgent.log") + "\": " + c.told + " (failure code 63)\n"),
              std::string::npos)
        << log.text();
  }
}

// A log that does not hold the entries its count says fails the log step
// at once: the list is saved and named, the log is left as it was (never
// grown to where the count points), and the diagnostic log says why.
TEST(CrashHandling, ALogShorterThanItsCountFailsTheLogStepUntouched) {
  const struct {
    int entries;  // entries written before the count is changed
    float count;
    std::string why;
  } cases[] = {
      {1, 16777214.0F, "its entry count, 16777214, needs 1342177102 bytes, and it holds 62"},
      {2, 7.0F, "its entry count, 7, needs 542 bytes, and it holds 142"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const testing::OwnDiagnosticLog log;
    RecoveryRun run;
    for (int k = 1; k <= c.entries; ++k) {
      appendLogEntry(run.path("irgent.log"), {"12-23-2026", "14:05:09", "TMir 9.TMF", ""});
    }
    RandomAccessFile damaged(run.path("irgent.log"), kEmergencyLogRecordLength,
                             RecordAccess::Write);
    damaged.writeSingle(1, c.count);
    damaged.close();
    const testing::Bytes before = fileBytes(run.path("irgent.log"));
    run.failOnEdit(kDeviceIoError);
    run.typeValuesThenEdit({"5"});
    run.device.key('x');
    ASSERT_TRUE(run.start().has_value());
    EXPECT_EQ(run.row(22), " Your file was saved as TMir 1.TMF Please try it in manual.");
    EXPECT_EQ(run.storedList("TMir 1.TMF").dataCount, 1);
    EXPECT_EQ(fileBytes(run.path("irgent.log")), before);
    EXPECT_NE(log.text().find(c.why + " (failure code 63)\n"), std::string::npos) << log.text();
  }
}

TEST(CrashHandling, ACrashBeforeNewSavesAnEmptyListWithoutHeader) {
  RecoveryRun run;
  saveAfterCrash(run.console, run.ws, kDeviceIoError);
  RandomAccessFile file(run.path("TMir 1.TMF"), kDataRecordLength, RecordAccess::Read);
  EXPECT_EQ(file.readText(1), "");
  EXPECT_EQ(file.readInteger(2), 0);
}

TEST(CrashHandling, AnOverflowAtTheMainPromptNeverReachesTheCrashTrap) {
  RecoveryRun run;
  run.device.key('1').line("1e39");
  run.start();
  EXPECT_EQ(run.row(20), " Over flow ! Data is error >3.402823E + 38 .");
  EXPECT_FALSE(std::filesystem::exists(run.path("TMir 1.TMF")));
}

// A terminal that has gone away: every wait, timed or not, ends the run.
struct GoneDevice : ScriptDevice {
  std::optional<int> waitKey(int, bool) override { throw InputExhausted{}; }
};

TEST(CrashHandling, ATerminalLostDuringTheHandlingStillGetsTheListSavedAndLogged) {
  testing::TempDir dir;
  GoneDevice device;
  Console console(device, ShellSetup{"/opt/tallimor", dir.path()});
  Workspace ws;
  initialiseWorkspace(ws);
  ws.dataCount = 1;
  ws.DataList[1] = 4.5F;
  bool saved = false;
  EXPECT_THROW(handleCrash(console, ws, kDeviceIoError, [&] { saved = true; }), InputExhausted);
  EXPECT_TRUE(saved);
  EXPECT_EQ(readLastLogEntry(dir.file("irgent.log")).logFileName, "TMir 1.TMF");
  EXPECT_TRUE(device.programsRun.empty()) << "no restart without a terminal";
}

TEST(CrashHandling, WhenAskedToAnEmptyListIsNotSavedAndTheEarlierOfferStands) {
  RecoveryRun run;
  run.writeList("TMir 1.TMF", {3});
  writeCrashFlag(run.path("error.tmi"), 1.0F);
  appendLogEntry(run.path("irgent.log"), {"12-23-2026", "14:05:09", "TMir 1.TMF", ""});
  const auto logBefore = testing::fileBytes(run.path("irgent.log"));

  initialiseWorkspace(run.ws);
  const CrashState state = saveAfterCrash(run.console, run.ws, kDeviceIoError, {}, EmptyList::Skip);
  EXPECT_TRUE(state.nothingToSave);
  EXPECT_FALSE(state.emergencySaved);
  EXPECT_FALSE(std::filesystem::exists(run.path("TMir 2.TMF")));
  EXPECT_EQ(testing::fileBytes(run.path("irgent.log")), logBefore);
  EXPECT_EQ(readCrashFlag(run.path("error.tmi")), 1.0F);
  const TextScreen& screen = run.console.screen();
  EXPECT_EQ(rowText(screen, 7), "  Error number : 57");
  EXPECT_EQ(rowText(screen, 15), "  The program will restart. Press any key to continue...");

  // A list with values is saved all the same.
  run.ws.dataCount = 1;
  run.ws.DataList[1] = 8.0F;
  EXPECT_TRUE(
      saveAfterCrash(run.console, run.ws, kDeviceIoError, {}, EmptyList::Skip).emergencySaved);
  EXPECT_EQ(valuesOf(run.storedList("TMir 2.TMF")), std::vector<float>{8.0F});
}

}  // namespace
}  // namespace tallimor
