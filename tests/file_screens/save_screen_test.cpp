// The Save screen through the File menu: where a typed path and name save
// to, which names save nothing, the overwrite question, the sum-up before
// saving, and failures that end at the File I/O error screen with every file
// the user had still whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "file_screens/file_screen_fixture.h"
#include "files/settings_file.h"
#include "support/os_calls_guard.h"
#include "support/scoped_variable.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::FileScreenRun;
using testing::FileSizeLimit;
using testing::kMainTitle;
using testing::namesIn;
using testing::OsCallsGuard;
using testing::writeBytes;

// The row checks use the frame captured while the name prompt was up, because by the end of the
// run the main screen has taken its place. The rest checks what follows the save.
TEST(SaveScreen, ShowsItsPromptsAndTheListingOfTheDirectory) {
  FileScreenRun s;
  std::filesystem::create_directory(s.drive.file("DATA"));
  // The 300 bytes are filler: what matters is that the file is there under its name when the
  // listing is drawn.
  writeBytes(s.drive.file("DATA/OLD.TMF"), Bytes(300, 1));
  s.typeSave("C:\\DATA", "marks");
  s.runLoop();

  const TextScreen& atName = s.frameShowing(" File name: ?");
  EXPECT_EQ(rowText(atName, 1), "");
  EXPECT_EQ(rowText(atName, 2),
            " ------------------------------ Save File --------------------------------");
  EXPECT_EQ(rowText(atName, 3), "");
  EXPECT_EQ(rowText(atName, 4), " File Path: ? C:\\DATA");
  EXPECT_EQ(rowText(atName, 5), " File List (*.tmf)");
  EXPECT_EQ(rowText(atName, 6), " ---------------------------");
  EXPECT_NE(screenText(atName).find("OLD.TMF"), std::string::npos);
  EXPECT_TRUE(s.shown(" Save ready ."));
  // The 2000 ms are the pause that goes with " Save ready .". No other pause is added when nothing
  // is asked and nothing fails.
  EXPECT_EQ(s.pausedMs(), 2000);
  EXPECT_EQ(s.run.row(2), kMainTitle);
  // The main screen shows the file name from the 66th character of row 3. A row shorter than 65
  // characters makes substr throw, which fails the test as well.
  EXPECT_EQ(s.run.row(3).substr(65), "MARKS.tmf");
}

// The name is put in capitals, and ".tmf" in small letters is added unless the typed name already
// ends so in either case: "marks" gives MARKS.tmf, but "a.tmf" gives A.TMF. Another extension
// counts as part of the name, so "rep.txt" gives REP.TXT.tmf. The path held keeps its typed
// letters and gains a closing backslash if it has none; an empty path becomes "\".
TEST(SaveScreen, TypedPathAndNameGiveTheFileAndTheNames) {
  struct Case {
    const char* path;
    const char* name;
    const char* savedAs;  // inside the drive directory
    const char* fileName;
    const char* filePath;
  };
  for (const Case c : {
           // The cases pair a typed path and name with the place on disk and the two names held
           // afterwards. "data\" has to find the directory DATA while filePath stays in small
           // letters, and in the case with quotes both the quotes and the leading blanks are
           // dropped.
           Case{"C:\\DATA", "marks", "DATA/MARKS.tmf", "MARKS.tmf", "C:\\DATA\\"},
           Case{"", "marks", "MARKS.tmf", "MARKS.tmf", "\\"},
           Case{"\\", "ABCD.TMF", "ABCD.TMF", "ABCD.TMF", "\\"},
           Case{"data\\", "a.tmf", "DATA/A.TMF", "A.TMF", "data\\"},
           Case{"c:", "\"  scores\"", "SCORES.tmf", "SCORES.tmf", "c:\\"},
           Case{"", "rep.txt", "REP.TXT.tmf", "REP.TXT.tmf", "\\"},
       }) {
    SCOPED_TRACE(c.savedAs);
    FileScreenRun s;
    // DATA is made for every case, so that a file saved to the wrong place shows up as a missing
    // file and not as a path error.
    std::filesystem::create_directory(s.drive.file("DATA"));
    s.setList({12.5F, -3});
    s.typeSave(c.path, c.name);
    s.runLoop();

    EXPECT_EQ(s.run.ws.fileName, c.fileName);
    EXPECT_EQ(s.run.ws.filePath, c.filePath);
    // Comparing with the bytes of a fresh write of the list in memory checks the place and the
    // contents at once.
    EXPECT_EQ(fileBytes(s.drive.file(c.savedAs)), FileScreenRun::freshBytes(s.run.ws));
  }
}

// The limit of eight counts the characters as typed, extension included: "abcde.tmf" has nine and
// is refused, while ABCD.TMF with eight is accepted in the test above. An extension that the
// program adds itself is not counted. Blanks inside quotes count as an empty name, which is turned
// down without a message.
TEST(SaveScreen, AnEmptyOrTooLongNameSavesNothing) {
  struct Case {
    const char* name;
    bool tooLong;
  };
  for (const Case c :
       {Case{"", false}, Case{"\"  \"", false}, Case{"abcde.tmf", true}, Case{"123456789", true}}) {
    SCOPED_TRACE(c.name);
    FileScreenRun s;
    s.setList({7});
    s.typeSave("", c.name);
    s.runLoop();

    EXPECT_EQ(s.shown(" File name was too long! "), c.tooLong);
    EXPECT_EQ(s.pausedMs(), c.tooLong ? 2000 : 0);
    EXPECT_FALSE(s.shown(" Save ready ."));
    // The directory has to be empty altogether: a refused name must create neither the data file
    // nor the settings file line.dll, which a save that goes on does leave behind.
    EXPECT_TRUE(namesIn(s.drive.path()).empty());
    EXPECT_EQ(s.run.ws.fileName, "No name");
    EXPECT_EQ(s.run.ws.dataCount, 1);
  }
}

// The answer has to be exactly one letter, so "yes" refuses just as "n" and an empty line do. A
// refusal must leave the bytes, the names held and the directory as they were.
TEST(SaveScreen, OnlyYOrCapitalYReplacesAnExistingFile) {
  for (const std::string answer : {"y", "Y", "yes", "n", "N", ""}) {
    SCOPED_TRACE(answer);
    FileScreenRun s;
    // The old file is longer than the new one: a replacement leaves none of
    // its tail behind.
    auto old = FileScreenRun::listOf({});
    // With no result held, n values take (n + 2) * 128 + 2 bytes. The old file of 50 values thus
    // has 6658 bytes and the new one of 2 values has 514, so any leftover tail changes the
    // comparison below.
    old->dataCount = 50;
    old->DataList.fill(7.0F);
    FileScreenRun::writeList(s.drive.file("MARKS.tmf"), *old);
    const Bytes oldBytes = fileBytes(s.drive.file("MARKS.tmf"));

    s.setList({1, 2});
    s.typeSave("", "marks");
    s.run.device.line(answer);
    s.runLoop();

    const bool replaced = answer == "y" || answer == "Y";
    EXPECT_TRUE(s.shown(" File already exists. Overwrite? Y/N "));
    EXPECT_EQ(s.shown(" Save ready ."), replaced);
    EXPECT_EQ(fileBytes(s.drive.file("MARKS.tmf")),
              replaced ? FileScreenRun::freshBytes(s.run.ws) : oldBytes);
    EXPECT_EQ(s.run.ws.fileName, replaced ? "MARKS.tmf" : "No name");
    // One second after the "y", two after " Save ready ."; nothing otherwise.
    EXPECT_EQ(s.pausedMs(), replaced ? 3000 : 0);
    // line.dll appears only after a "y", since the settings are opened once the overwrite question
    // has been answered. A refusal ends before that step.
    EXPECT_EQ(namesIn(s.drive.path()), replaced
                                           ? (std::vector<std::string>{"MARKS.tmf", "line.dll"})
                                           : std::vector<std::string>{"MARKS.tmf"});
  }
}

// A file of zero bytes counts as no file, so no question is asked. This matters because looking
// whether a name exists creates it empty, and a save that failed after that would otherwise lead
// to a question about a file with nothing in it. The 258 bytes are two whole records, header and
// count, plus the two bytes of the result flag.
TEST(SaveScreen, AnEmptyListIntoAnEmptyFileAsksNothingAndIs258Bytes) {
  FileScreenRun s;
  writeBytes(s.drive.file("EMPTY.tmf"), {});
  s.typeSave("", "empty");
  s.runLoop();

  EXPECT_FALSE(s.shown(" File already exists. Overwrite? Y/N "));
  EXPECT_TRUE(s.shown(" Save ready ."));
  EXPECT_EQ(fileBytes(s.drive.file("EMPTY.tmf")).size(), 258U);
  EXPECT_EQ(s.run.ws.fileName, "EMPTY.tmf");
}

TEST(SaveScreen, ASavedFileCarriesTheResultHeld) {
  FileScreenRun s;
  s.setList({4, 8});
  s.run.ws.result.resultValid = 1;
  s.run.ws.result.resultSum = 12;
  s.run.ws.result.resultAverage = 6;
  s.run.ws.result.resultAboveCount = 1;
  s.run.ws.result.resultBelowCount = 1;
  // This count tells how many band counts go into the file, so it has to agree with the entries
  // filled below. They start at index 1.
  s.run.ws.result.resultDivideCount = 2;
  s.run.ws.result.bandCounts[1] = 1;
  s.run.ws.result.bandCounts[2] = 1;
  s.typeSave("", "r");
  s.runLoop();

  // n = 2 and b = 2: the last record is n + 8 + b = 12.
  EXPECT_EQ(fileBytes(s.drive.file("R.tmf")).size(), 11U * 128 + 2);
  EXPECT_EQ(fileBytes(s.drive.file("R.tmf")), FileScreenRun::freshBytes(s.run.ws));
}

// Record 2 of the settings file decides whether the list is summed up first.
TEST(SaveScreen, AutoStatisticsSumsUpFirstWithoutBands) {
  // The flag must be a single of exactly 1.0 for the sum-up to run. The cases around it take a
  // missing file, a value with a byte missing, a value one step above 1 and bytes that form no
  // number; each counts as off and the save still goes through.
  const struct {
    const char* what;
    std::function<void(const std::string&)> settings;
    bool on;
  } cases[] = {
      {"on, with divides set",
       [](const std::string& path) {
         // Two thresholds are stored to show that the sum-up before a save leaves them aside:
         // resultDivideCount is expected to be 0 further down.
         DivideThresholds thresholds{};
         thresholds[1] = 5;
         thresholds[2] = 2;
         writeDivides(path, 2, thresholds);
         writeAutoStatistics(path, true);
       },
       true},
      {"no settings file", [](const std::string&) {}, false},
      {"off", [](const std::string& path) { writeAutoStatistics(path, false); }, false},
      {"garbage", [](const std::string& path) { writeBytes(path, Bytes(300, 0xFF)); }, false},
      {"cut short inside record 2",
       [](const std::string& path) {
         // Record 2 starts at byte 128 and 1.0 is stored as 00 00 80 3F, so a file of 131 bytes
         // lacks the 3F. With 0 in its place the value is close to zero, not 1.
         Bytes bytes(131, 0);
         bytes[130] = 0x80;  // 1.0 without its last byte
         writeBytes(path, bytes);
       },
       false},
      {"nearly one",
       [](const std::string& path) {
         // The bytes 01 00 80 3F are the next single above 1.0. A comparison with rounding or a
         // tolerance would wrongly turn the sum-up on.
         Bytes bytes(132, 0);
         bytes[128] = 0x01;  // 1.0000001
         bytes[130] = 0x80;
         bytes[131] = 0x3F;
         writeBytes(path, bytes);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileScreenRun s;
    c.settings(s.drive.file("line.dll"));
    // The sum is 12 and the average 3. The value 3 equals the average and is counted as above it,
    // so 3 and 6 make two above, and 1 and 2 make two below.
    s.setList({1, 2, 3, 6});
    s.typeSave("", "auto");
    s.runLoop();

    EXPECT_EQ(s.shown(" Auto summing up befroe save ...."), c.on);
    EXPECT_TRUE(s.shown(" Save ready ."));
    EXPECT_EQ(s.run.ws.fileName, "AUTO.tmf");
    // A missing settings file is left behind empty, as opening it creates it.
    EXPECT_TRUE(std::filesystem::exists(s.drive.file("line.dll")));

    auto saved = FileScreenRun::listOf({});
    // The saved file is read back into a separate list, so the checks cover what reached the disk
    // and not what the program still holds in memory.
    RandomAccessFile file(s.drive.file("AUTO.tmf"), kDataRecordLength, RecordAccess::Read);
    readDataFile(file, *saved);
    EXPECT_EQ(saved->dataCount, 4);
    EXPECT_EQ(saved->result.resultValid, c.on ? 1 : 0);
    if (c.on) {
      EXPECT_EQ(saved->result.resultSum, 12.0F);
      EXPECT_EQ(saved->result.resultAverage, 3.0F);
      EXPECT_EQ(saved->result.resultAboveCount, 2);
      EXPECT_EQ(saved->result.resultBelowCount, 2);
      EXPECT_EQ(saved->result.resultDivideCount, 0);
      // The sum-up is also kept in the working list, not just in the file.
      EXPECT_EQ(s.run.ws.result.resultValid, 1);
      // n = 4 and b = 0: the last record is n + 8 = 12.
      EXPECT_EQ(std::filesystem::file_size(s.drive.file("AUTO.tmf")), 11U * 128 + 2);
    }
  }
}

// Every failure ends at the File I/O error screen and then the main screen,
// with the names the list had, the old file's bytes and no file of the
// save's own left behind.
TEST(SaveScreen, FailuresEndAtTheFileTrapWithNothingLost) {
  // The cases fail at different steps. Four fail before the overwrite question, when the path or
  // the name is opened; the last fails after it, when the settings are opened, which is why it
  // alone needs a "y" in the input. namesAfter lists what the directory must hold, so a forgotten
  // temporary file fails the test.
  const struct {
    const char* what;
    const char* path;
    const char* name;
    std::function<void(const testing::TempDir&)> setup;
    std::vector<std::string> namesAfter;
    bool asked = false;  // whether the overwrite question comes first
  } cases[] = {
      {"a directory that does not exist", "C:\\NOPE", "marks", [](const auto&) {}, {"MARKS.tmf"}},
      {"a file in the way of the path", "\\MARKS.tmf\\", "x", [](const auto&) {}, {"MARKS.tmf"}},
      {"a name that is a directory",
       "",
       "sub.tmf",
       [](const auto& drive) { std::filesystem::create_directory(drive.file("SUB.TMF")); },
       {"MARKS.tmf", "SUB.TMF"}},
      {"a read-only file",
       "",
       "marks",
       [](const auto& drive) {
         // Root may open a file for writing whatever its mode says. Replacing the open call makes
         // the refusal happen for root too, so the case works under either user.
         chmod(drive.file("MARKS.tmf").c_str(), 0444);
         osCalls().open = testing::openAsOrdinaryUser;
       },
       {"MARKS.tmf"}},
      {"a settings file that is a directory",
       "",
       "marks",
       [](const auto& drive) { std::filesystem::create_directory(drive.file("line.dll")); },
       {"MARKS.tmf", "line.dll"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileScreenRun s;
    const std::string old = s.drive.file("MARKS.tmf");
    FileScreenRun::writeList(old, *FileScreenRun::listOf({9, 8, 7}));
    const Bytes oldBytes = fileBytes(old);

    // The guard has to exist before setup runs, because setup may replace a system call and the
    // next case must start with the real ones.
    OsCallsGuard guard;
    c.setup(s.drive);
    s.setList({1, 2, 3, 4, 5});
    s.run.ws.fileName = "KEPT.TMF";
    s.run.ws.filePath = "C:\\KEPT\\";
    s.typeSave(c.path, c.name);
    // The input is taken in order: the "y" must come after the name and before the key that leaves
    // the error screen.
    if (c.asked) s.run.device.line("y");
    s.run.device.key(' ');
    s.runLoop();

    EXPECT_EQ(s.shown(" File already exists. Overwrite? Y/N "), c.asked);
    EXPECT_TRUE(s.shown(" File I/O Error."));
    EXPECT_TRUE(s.shown(" The file have not been saved."));
    EXPECT_FALSE(s.shown(" Save ready ."));
    EXPECT_EQ(s.run.row(2), kMainTitle);
    EXPECT_EQ(s.run.row(3).substr(65), "KEPT.TMF");
    EXPECT_EQ(s.run.ws.filePath, "C:\\KEPT\\");
    EXPECT_EQ(s.run.ws.dataCount, 5);
    EXPECT_EQ(fileBytes(old), oldBytes);
    EXPECT_EQ(namesIn(s.drive.path()), c.namesAfter);
  }
}

// The auto sum-up's line is on the terminal before the sum-up and the
// writing start, with nothing of their end behind it.
TEST(SaveScreen, TheAutoSumUpLineIsShownBeforeTheWork) {
  FileScreenRun s;
  writeAutoStatistics(s.drive.file("line.dll"), true);
  s.setList({1, 2});
  s.typeSave("", "auto");
  s.runLoop();
  // The final screen cannot show this, so the test searches the frames sent to the terminal for
  // one in which this line is the last text.
  EXPECT_TRUE(presentedAsLastLine(s.run.device.frames, " Auto summing up befroe save ...."));
}

// With auto statistics on, a sum beyond the single range fails the save at
// the FileTrap before anything is written: no file holds an unprintable sum.
TEST(SaveScreen, AnAutoSumUpBeyondTheSingleRangeEndsAtTheFileTrap) {
  FileScreenRun s;
  writeAutoStatistics(s.drive.file("line.dll"), true);
  const float big = std::numeric_limits<float>::max();
  // Each value fits a single, but their sum is twice the largest single and does not. The sum-up
  // therefore fails although the list itself is valid.
  s.setList({big, big});
  s.typeSave("", "big");
  s.run.device.key(' ');
  s.runLoop();

  EXPECT_TRUE(s.shown(" Auto summing up befroe save ...."));
  EXPECT_TRUE(s.shown(" File I/O Error."));
  EXPECT_FALSE(s.shown(" Save ready ."));
  EXPECT_EQ(s.run.ws.result.resultValid, 0);
  EXPECT_EQ(s.run.ws.dataCount, 2);
  // Asking whether the name exists creates it empty; nothing is written.
  EXPECT_EQ(fileBytes(s.drive.file("BIG.tmf")), Bytes{});
}

TEST(SaveScreen, AFullDiskKeepsTheOldFileWhole) {
  FileScreenRun s;
  const std::string old = s.drive.file("MARKS.tmf");
  FileScreenRun::writeList(old, *FileScreenRun::listOf({9, 8, 7}));
  const Bytes oldBytes = fileBytes(old);

  s.run.ws.dataCount = 100;  // 103 records: beyond the 4 KB the disk takes
  s.typeSave("", "marks");
  s.run.device.line("y").key(' ');
  {
    // The limit applies only inside this block, so it covers the program's writes and is gone
    // before the results are checked.
    FileSizeLimit disk(4096);
    s.runLoop();
  }

  EXPECT_TRUE(s.shown(" File I/O Error."));
  EXPECT_FALSE(s.shown(" Save ready ."));
  EXPECT_EQ(s.run.row(2), kMainTitle);
  EXPECT_EQ(s.run.ws.fileName, "No name");
  EXPECT_EQ(fileBytes(old), oldBytes);
  EXPECT_EQ(namesIn(s.drive.path()), (std::vector<std::string>{"MARKS.tmf", "line.dll"}));
}

// The name is created empty by the look whether it exists, and the failed write leaves it that
// way. As an empty file raises no overwrite question, a second try under the same name goes
// straight on.
TEST(SaveScreen, AFullDiskLeavesANewNameAsAnEmptyFile) {
  FileScreenRun s;
  s.run.ws.dataCount = 100;
  s.typeSave("", "fresh");
  s.run.device.key(' ');
  {
    FileSizeLimit disk(4096);
    s.runLoop();
  }

  EXPECT_TRUE(s.shown(" File I/O Error."));
  EXPECT_EQ(s.run.ws.fileName, "No name");
  EXPECT_EQ(fileBytes(s.drive.file("FRESH.tmf")).size(), 0U);
  EXPECT_EQ(namesIn(s.drive.path()), (std::vector<std::string>{"FRESH.tmf", "line.dll"}));
}

// New asks whether to save first, and the "y" leads to a save into a directory that is not there.
// The failure must also cancel New itself; otherwise the list would be cleared with no copy on
// disk.
TEST(SaveScreen, AFailedSaveAskedForByNewKeepsTheList) {
  FileScreenRun s;
  s.setList({1, 2, 3});
  s.run.device.line("file").type("1").type("y").line("C:\\NOPE").line("marks").key(' ');
  s.runLoop();

  EXPECT_TRUE(s.shown(" File I/O Error."));
  EXPECT_EQ(s.run.ws.dataCount, 3);
  EXPECT_EQ(s.run.row(5), " 1  :  1");
}

// The File I/O error screen names no reason: the diagnostic log gets one
// line with the operation, the file, the system's reason and the code shown.
TEST(SaveScreen, AFailedSaveOrOpenIsToldInTheDiagnosticLog) {
  // Each case brings about one failure through act and names the log entry expected for it. EFBIG,
  // from the size limit, is shown under the code for a full disk, while the log keeps the system's
  // own reason.
  const struct {
    const char* what;
    std::function<void(FileScreenRun&)> act;
    const char* operation;
    const char* file;  // inside the drive directory
    int error;
    int code;
  } cases[] = {
      {"a read-only file",
       [](FileScreenRun& s) {
         FileScreenRun::writeList(s.drive.file("MARKS.tmf"), *FileScreenRun::listOf({9}));
         chmod(s.drive.file("MARKS.tmf").c_str(), 0444);
         osCalls().open = testing::openAsOrdinaryUser;
         s.typeSave("", "marks");
         s.runLoop();
       },
       "save", "MARKS.tmf", EACCES, kPermissionDenied},
      {"a full disk",
       [](FileScreenRun& s) {
         s.run.ws.dataCount = 100;
         s.typeSave("", "fresh");
         // The limit lasts until the lambda returns, so the log entry is written under it as well
         // and has to fit within the 4096 bytes.
         FileSizeLimit disk(4096);
         s.runLoop();
       },
       "save", "FRESH.tmf", EFBIG, kDiskFull},
      {"a missing directory",
       [](FileScreenRun& s) {
         s.typeOpen("C:\\NOPE", "marks");
         s.runLoop();
       },
       "open", "NOPE/MARKS.tmf", ENOENT, kPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileScreenRun s;
    testing::TempDir state;
    // Pointing XDG_STATE_HOME at a new directory for each case gives an empty log to start from
    // and keeps the user's own log out of the test.
    testing::ScopedVariable stateHome("XDG_STATE_HOME", state.path().c_str());
    OsCallsGuard guard;
    s.run.device.key(' ');
    c.act(s);

    ASSERT_TRUE(s.shown(" File I/O Error."));
    const Bytes bytes = fileBytes(state.file("tallimor/log"));
    const std::string log(bytes.begin(), bytes.end());
    const std::string told = std::string(" ") + c.operation + " \"" + s.drive.file(c.file) +
                             "\": " + std::strerror(c.error) + " (failure code " +
                             std::to_string(c.code) + ")\n";
    // Only the end of the line is compared, so whatever stands before the operation is left open.
    // The count of line ends below makes sure that one failure gives one entry.
    EXPECT_TRUE(log.ends_with(told)) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
}

}  // namespace
}  // namespace tallimor
