// The CrashTrap: the crash flag, the red crash screen, the emergency save,
// its log entry and the restart, with the traps of the save and the log.
#include "recovery/crash_handling.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/settings_file.h"
#include "recovery_run.h"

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
  EXPECT_EQ(run.device.programsRun, std::vector<std::string>{"/opt/tallimor/tallimor"});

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
  EXPECT_EQ(saved.resultValid, 0);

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
  EXPECT_EQ(saved.resultValid, 1);
  EXPECT_EQ(saved.resultSum, 9.0F);
  EXPECT_EQ(saved.resultAverage, 3.0F);
  EXPECT_EQ(saved.resultAboveCount, 1);
  EXPECT_EQ(saved.resultBelowCount, 2);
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
  EXPECT_EQ(saved.resultValid, 0);
}

TEST(CrashHandling, AFailedSaveIsReportedAndStillLogged) {
  RecoveryRun run;
  std::filesystem::create_directory(run.path("TMir 1.TMF"));
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"5"});
  run.device.key('x');
  ASSERT_TRUE(run.start().has_value());
  EXPECT_EQ(run.row(17), "  Saving was failed.");
  EXPECT_EQ(run.row(18), "");
  EXPECT_EQ(run.row(19), "  Very   Sorry !!!");
  EXPECT_EQ(rowText(run.device.lastFrame(), 19).size(), 18U);
  EXPECT_EQ(run.row(21), "  The program will restart. Press any key to continue...");
  EXPECT_EQ(readLastLogEntry(run.path("irgent.log")).logFileName, "TMir 1.TMF");
  EXPECT_EQ(run.device.programsRun.size(), 1U);
}

TEST(CrashHandling, AFailedLogNamesTheSavedFileAndRestartsWithoutItsMessage) {
  RecoveryRun run;
  std::filesystem::create_directory(run.path("irgent.log"));
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"5"});
  run.device.key('x');
  ASSERT_TRUE(run.start().has_value());
  // The apology is 84 characters long and runs over into the next row.
  EXPECT_EQ(run.row(18), "");
  EXPECT_EQ(run.row(19) + run.row(20),
            " Sorry, although your file had been saved, the log of the program cannot be loaded.");
  EXPECT_EQ(run.row(21), "");
  EXPECT_EQ(run.row(22), " Your file was saved as TMir 1.TMF Please try it in manual.");
  EXPECT_EQ(run.row(23), "");
  EXPECT_EQ(run.device.programsRun.size(), 1U);
}

TEST(CrashHandling, WhenNeitherSaveNorLogWorksOnlyTheSaveFailureIsShown) {
  RecoveryRun run;
  std::filesystem::create_directory(run.path("TMir 1.TMF"));
  std::filesystem::create_directory(run.path("irgent.log"));
  run.failOnEdit(kDeviceIoError);
  run.typeValuesThenEdit({"5"});
  run.device.key('x');
  ASSERT_TRUE(run.start().has_value());
  EXPECT_EQ(run.row(19), "  Very   Sorry !!!");
  EXPECT_EQ(run.row(20), "");
  EXPECT_EQ(run.device.programsRun.size(), 1U);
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
