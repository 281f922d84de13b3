// The Open screen through the File menu: which file a typed path and name
// open, the list and result it brings back, a new name answered "y" or "n",
// the names and answers that keep the current list, files that still open
// although damaged, and files refused at the File I/O error screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "file_screens/file_screen_fixture.h"
#include "support/non_regular_files.h"
#include "support/own_diagnostic_log.h"
#include "support/sample_lists.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::FileScreenRun;
using testing::kMainTitle;
using testing::namesIn;
using testing::writeBytes;

const std::string kOpenTitle =
    " ------------------------------ Open File --------------------------------";

// A list of three values with a result over four bands.
std::unique_ptr<Workspace> listWithBands() {
  auto list = FileScreenRun::listOf({});
  testing::makeThreeValuesWithBands(*list);
  return list;
}

// Expects the Workspace to hold exactly the list and result of the other.
void expectSameList(const ListRecord& got, const ListRecord& want) {
  ASSERT_EQ(got.dataCount, want.dataCount);
  for (int i = 1; i <= want.dataCount; ++i) {
    EXPECT_EQ(got.DataList[static_cast<std::size_t>(i)], want.DataList[static_cast<std::size_t>(i)])
        << i;
  }
  EXPECT_EQ(got.result.resultValid, want.result.resultValid);
  EXPECT_EQ(got.result.resultSum, want.result.resultSum);
  EXPECT_EQ(got.result.resultAverage, want.result.resultAverage);
  EXPECT_EQ(got.result.resultAboveCount, want.result.resultAboveCount);
  EXPECT_EQ(got.result.resultBelowCount, want.result.resultBelowCount);
  EXPECT_EQ(got.result.resultDivideCount, want.result.resultDivideCount);
  EXPECT_EQ(got.result.bandCounts, want.result.bandCounts);
}

TEST(OpenScreen, ShowsItsPromptsAndLoadsTheNamedFile) {
  struct Case {
    const char* onDisk;  // inside the drive directory
    const char* path;
    const char* name;
    const char* fileName;
    const char* filePath;
  };
  for (const Case c : {
           Case{"DATA/MARKS.tmf", "C:\\DATA", "marks", "MARKS.tmf", "C:\\DATA\\"},
           Case{"data/marks.tmf", "C:\\DATA\\", "MARKS", "MARKS.tmf", "C:\\DATA\\"},
           Case{"AB.TMF", "\\", "Ab.Tmf", "AB.TMF", "\\"},
       }) {
    SCOPED_TRACE(c.onDisk);
    FileScreenRun s;
    std::filesystem::create_directories(
        s.drive.file(std::filesystem::path(c.onDisk).parent_path().string()));
    const auto saved = listWithBands();
    FileScreenRun::writeList(s.drive.file(c.onDisk), *saved);
    const Bytes bytes = fileBytes(s.drive.file(c.onDisk));
    s.setList({1, 2, 3, 4, 5, 6});
    s.typeOpen(c.path, c.name);
    s.runLoop();

    const TextScreen& atName = s.frameShowing(" File name: ?");
    EXPECT_EQ(rowText(atName, 2),
              " ------------------------------ Open File --------------------------------");
    EXPECT_EQ(rowText(atName, 4), std::string(" File Path: ? ") + c.path);
    EXPECT_EQ(rowText(atName, 5), " File List (*.tmf)");
    EXPECT_EQ(rowText(atName, 6), " ---------------------------");
    EXPECT_NE(screenText(atName).find(std::filesystem::path(c.onDisk).filename().string()),
              std::string::npos);
    EXPECT_TRUE(s.shown(" Loading ready ."));
    EXPECT_EQ(s.pausedMs(), 2000);

    expectSameList(s.run.ws, *saved);
    EXPECT_EQ(s.run.ws.fileName, c.fileName);
    EXPECT_EQ(s.run.ws.filePath, c.filePath);
    EXPECT_EQ(s.run.row(2), kMainTitle);
    EXPECT_EQ(s.run.row(3).substr(65), c.fileName);
    EXPECT_EQ(s.run.row(7), " 3  :  2");
    EXPECT_EQ(s.run.row(8), "");
    EXPECT_EQ(fileBytes(s.drive.file(c.onDisk)), bytes);
  }
}

TEST(OpenScreen, AListSavedAndOpenedAgainIsTheSame) {
  FileScreenRun s;
  const auto held = listWithBands();
  s.run.ws.listRecord() = held->listRecord();
  s.typeSave("", "round");
  s.run.device.line("file").type("1").type("n");  // New, without saving
  s.typeOpen("", "round");
  s.runLoop();

  expectSameList(s.run.ws, *held);
  EXPECT_EQ(s.run.ws.fileName, "ROUND.tmf");
}

// A name typed with a character of the code page is kept on the host in
// UTF-8, listed as typed and opened again by the same name.
TEST(OpenScreen, ANameOutsideASCIIIsSavedInUtf8AndOpenedAgain) {
  FileScreenRun s;
  const auto held = listWithBands();
  s.run.ws.listRecord() = held->listRecord();
  s.typeSave("", "zo\x89");                       // zoë
  s.run.device.line("file").type("1").type("n");  // New, without saving
  s.typeOpen("", "zo\x89");
  s.runLoop();

  EXPECT_TRUE(std::filesystem::exists(s.drive.file("ZO\xC3\xAB.tmf")));
  EXPECT_FALSE(std::filesystem::exists(s.drive.file("ZO\x89.tmf")));
  expectSameList(s.run.ws, *held);
  EXPECT_EQ(s.run.ws.fileName, "ZO\x89.tmf");
  // The Open screen's listing shows the saved name in the code page.
  bool listed = false;
  for (const TextScreen& frame : s.run.device.frames) {
    listed = listed || (rowText(frame, 2) == kOpenTitle && rowText(frame, 10) == "ZO\x89.tmf");
  }
  EXPECT_TRUE(listed);
}

// A name is turned into capitals with the code page's letters too, and is
// found on the disk without regard to their case.
TEST(OpenScreen, ANameInSmallLettersOfTheCodePageFindsItsCapitals) {
  const struct {
    const char* onDisk;
    const char* typed;     // console text
    const char* fileName;  // console text
  } cases[] = {
      {"KLASSE \xC3\x9C.tmf", "klasse \x81", "KLASSE \x9A.tmf"},    // ü finds Ü
      {"klasse \xC3\xBC.TMF", "KLASSE \x9A", "KLASSE \x9A.tmf"},    // Ü finds ü
      {"\xC3\x89T\xC3\x89.tmf", "\x82t\x82.tmf", "\x90T\x90.TMF"},  // été finds ÉTÉ
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.onDisk);
    FileScreenRun s;
    const auto saved = listWithBands();
    FileScreenRun::writeList(s.drive.file(c.onDisk), *saved);
    s.typeOpen("", c.typed);
    s.runLoop();
    EXPECT_FALSE(s.shown(" File not found or file is zero size. New it ? Y/N "));
    expectSameList(s.run.ws, *saved);
    EXPECT_EQ(s.run.ws.fileName, c.fileName);
    EXPECT_EQ(namesIn(s.drive.path()), std::vector<std::string>{c.onDisk}) << "nothing new made";
  }
}

TEST(OpenScreen, ANameNotThereStartsANewListOrIsDeletedAgain) {
  struct Case {
    const char* answer;
    bool kept;
  };
  for (const Case c : {Case{"y", true}, Case{"Y", true}, Case{"", true}, Case{"yes", true},
                       Case{"n", false}, Case{"N", false}}) {
    SCOPED_TRACE(c.answer);
    FileScreenRun s;
    s.setList({1, 2});
    s.typeOpen("", "new");
    s.run.device.line(c.answer);
    s.runLoop();

    EXPECT_TRUE(s.shown(" File not found or file is zero size. New it ? Y/N "));
    EXPECT_EQ(s.shown(" Loading ready ."), c.kept);
    EXPECT_EQ(s.run.ws.dataCount, 0);
    EXPECT_EQ(s.run.ws.fileName, c.kept ? "NEW.tmf" : "No name");
    EXPECT_EQ(s.run.ws.filePath, c.kept ? "\\" : "");
    EXPECT_EQ(namesIn(s.drive.path()),
              c.kept ? std::vector<std::string>{"NEW.tmf"} : std::vector<std::string>{});
    if (c.kept) {
      EXPECT_EQ(fileBytes(s.drive.file("NEW.tmf")).size(), 0U);
    }
  }
}

// The typed path is resolved once: the listing shows the directory it names
// and "n" deletes the file the Open made there, not one that reading the
// path again out of a command line would name (blanks dropped, case folded).
TEST(OpenScreen, NoDeletesExactlyTheFileThisOpenMade) {
  for (const char* typedPath : {"\" sub\"", "\" sub\\\"", "\"C:\\ sub\""}) {
    SCOPED_TRACE(typedPath);
    FileScreenRun s;
    std::filesystem::create_directory(s.drive.file("sub"));
    std::filesystem::create_directory(s.drive.file(" sub"));
    const auto kept = listWithBands();
    FileScreenRun::writeList(s.drive.file("sub/X.TMF"), *kept);
    FileScreenRun::writeList(s.drive.file(" sub/SEEN.TMF"), *kept);
    const Bytes keptBytes = fileBytes(s.drive.file("sub/X.TMF"));
    s.typeOpen(typedPath, "x");
    s.run.device.line("n");
    s.runLoop();

    const std::string listing = screenText(s.frameShowing(" File name: ?"));
    EXPECT_NE(listing.find("SEEN.TMF"), std::string::npos);
    EXPECT_EQ(listing.find("X.TMF"), std::string::npos);
    EXPECT_TRUE(s.shown(" File not found or file is zero size. New it ? Y/N "));
    EXPECT_EQ(fileBytes(s.drive.file("sub/X.TMF")), keptBytes);
    EXPECT_EQ(namesIn(s.drive.file(" sub")), std::vector<std::string>{"SEEN.TMF"});
  }
}

TEST(OpenScreen, AnEmptyFileOnDiskCountsAsNotFound) {
  FileScreenRun s;
  writeBytes(s.drive.file("ZERO.tmf"), {});
  s.typeOpen("", "zero");
  s.run.device.line("y");
  s.typeSave("", "zero");  // a later save of the name asks nothing
  s.runLoop();

  EXPECT_TRUE(s.shown(" File not found or file is zero size. New it ? Y/N "));
  EXPECT_FALSE(s.shown(" File already exists. Overwrite? Y/N "));
  EXPECT_TRUE(s.shown(" Save ready ."));
  EXPECT_EQ(fileBytes(s.drive.file("ZERO.tmf")).size(), 258U);
}

TEST(OpenScreen, AnEmptyOrTooLongNameKeepsTheList) {
  for (const char* name : {"", "abcdefghi", "ABCDE.TMF"}) {
    SCOPED_TRACE(name);
    FileScreenRun s;
    s.setList({1, 2});
    s.run.ws.fileName = "KEPT.TMF";
    s.typeOpen("", name);
    s.runLoop();

    EXPECT_EQ(s.shown(" File name was too long! "), std::string_view(name) != "");
    EXPECT_EQ(s.run.ws.dataCount, 2);
    EXPECT_EQ(s.run.ws.fileName, "KEPT.TMF");
    EXPECT_TRUE(namesIn(s.drive.path()).empty());
  }
}

TEST(OpenScreen, AnyAnswerButYOrNToSavingLeavesEverything) {
  for (const int key : {int{'c'}, int{'C'}, kKeyEsc, kKeyEnter, int{' '}, int{'5'}, kKeyF1}) {
    SCOPED_TRACE(key);
    FileScreenRun s;
    s.setList({1, 2});
    s.run.ws.fileName = "KEPT.TMF";
    s.run.device.line("file").type("2").key(key);
    s.runLoop();

    EXPECT_TRUE(s.shown(" Save it now? Y/N/C(cancel) "));
    EXPECT_FALSE(
        s.shown(" ------------------------------ Open File --------------------------------"));
    EXPECT_EQ(s.run.ws.dataCount, 2);
    EXPECT_EQ(s.run.ws.fileName, "KEPT.TMF");
    EXPECT_EQ(s.run.row(2), kMainTitle);
  }
}

TEST(OpenScreen, YesToSavingSavesFirstThenOpens) {
  FileScreenRun s;
  const auto saved = listWithBands();
  FileScreenRun::writeList(s.drive.file("MARKS.tmf"), *saved);
  s.setList({5, 6});
  s.run.device.line("file").type("2").type("y").line("").line("old");  // the Save screen
  s.run.device.line("").line("marks");                                 // the Open screen
  s.runLoop();

  EXPECT_TRUE(s.shown(" Save ready ."));
  EXPECT_EQ(fileBytes(s.drive.file("OLD.tmf")),
            FileScreenRun::freshBytes(*FileScreenRun::listOf({5, 6})));
  expectSameList(s.run.ws, *saved);
  EXPECT_EQ(s.run.ws.fileName, "MARKS.tmf");
}

TEST(OpenScreen, AFailedSaveBeforeOpeningKeepsTheList) {
  FileScreenRun s;
  s.setList({5, 6});
  s.run.device.line("file").type("2").type("y").line("C:\\NOPE").line("old").key(' ');
  s.runLoop();

  EXPECT_TRUE(s.shown(" File I/O Error."));
  EXPECT_FALSE(
      s.shown(" ------------------------------ Open File --------------------------------"));
  EXPECT_EQ(s.run.ws.dataCount, 2);
  EXPECT_EQ(s.run.row(2), kMainTitle);
}

TEST(OpenScreen, ADamagedHeaderOrAShortFileStillOpens) {
  const auto saved = listWithBands();
  const Bytes whole = FileScreenRun::freshBytes(*saved);

  Bytes badHeader = whole;
  std::fill(badHeader.begin(), badHeader.begin() + 23, 0xFF);  // a length no record holds
  FileScreenRun s;
  writeBytes(s.drive.file("HEADER.tmf"), badHeader);
  s.typeOpen("", "header");
  s.runLoop();
  EXPECT_TRUE(s.shown(" Loading ready ."));
  expectSameList(s.run.ws, *saved);

  // Cut inside the second value: the rest of the list reads as zeros and
  // the missing result flag as no result.
  const Bytes cut(whole.begin(), whole.begin() + 3 * 128 + 2);
  FileScreenRun t;
  writeBytes(t.drive.file("CUT.tmf"), cut);
  t.typeOpen("", "cut");
  t.runLoop();
  EXPECT_TRUE(t.shown(" Loading ready ."));
  ASSERT_EQ(t.run.ws.dataCount, 3);
  EXPECT_EQ(t.run.ws.DataList[1], 12.5F);
  EXPECT_EQ(t.run.ws.DataList[2], 0.0F);  // -1 is 00 00 80 BF: its low half is zero
  EXPECT_EQ(t.run.ws.DataList[3], 0.0F);
  EXPECT_EQ(t.run.ws.result.resultValid, 0);
  EXPECT_EQ(t.run.ws.fileName, "CUT.tmf");
  EXPECT_EQ(fileBytes(t.drive.file("CUT.tmf")), cut);
}

// Files the list cannot hold and names that are no file end at the File I/O
// error screen: the list is already cleared, nothing of the file is stored,
// and the file on disk is untouched.
TEST(OpenScreen, RefusedFilesEndAtTheFileTrapUntouched) {
  const auto saved = listWithBands();
  const Bytes whole = FileScreenRun::freshBytes(*saved);
  // The count in record 2, or b in record n + 8 = 11 of this list.
  auto withField = [&](std::size_t offset, std::int16_t value) {
    Bytes bytes = whole;
    bytes[offset] = static_cast<unsigned char>(value & 0xFF);
    bytes[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    return bytes;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    bool directory = false;
    // The reason the diagnostic log gives.
    std::string told;
  };
  const Case cases[] = {
      {"a count of 20000", withField(128, 20000), false,
       "its count of values is 20000, outside 0 to 10000 (failure code 57)"},
      {"a count of -1", withField(128, -1), false,
       "its count of values is -1, outside 0 to 10000 (failure code 57)"},
      {"a count of 10001", withField(128, 10001), false,
       "its count of values is 10001, outside 0 to 10000 (failure code 57)"},
      {"22 band counts", withField(10 * 128, 22), false,
       "its count of bands is 22, outside 0 to 21 (failure code 57)"},
      {"-1 band counts", withField(10 * 128, -1), false,
       "its count of bands is -1, outside 0 to 21 (failure code 57)"},
      {"a name that is a directory", {}, true, "it is no regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::OwnDiagnosticLog log;
    FileScreenRun s;
    if (c.directory) {
      std::filesystem::create_directory(s.drive.file("BAD.TMF"));
    } else {
      writeBytes(s.drive.file("BAD.TMF"), c.bytes);
    }
    s.setList({1, 2});
    s.run.ws.fileName = "KEPT.TMF";
    s.typeOpen("", "bad");
    s.run.device.key(' ');
    s.runLoop();

    EXPECT_TRUE(s.shown(" File I/O Error."));
    EXPECT_TRUE(s.shown(" Press any key to return."));
    EXPECT_FALSE(s.shown(" Loading ready ."));
    EXPECT_EQ(s.run.row(2), kMainTitle);
    EXPECT_EQ(s.run.ws.dataCount, 0);
    EXPECT_EQ(s.run.ws.result.resultValid, 0);
    EXPECT_EQ(s.run.ws.fileName, "No name");
    EXPECT_EQ(namesIn(s.drive.path()), std::vector<std::string>{"BAD.TMF"});
    if (!c.directory) {
      EXPECT_EQ(fileBytes(s.drive.file("BAD.TMF")), c.bytes);
    }
    EXPECT_NE(log.text().find(" open \"" + s.drive.file("BAD.TMF") + "\": " + c.told),
              std::string::npos)
        << log.text();
  }
}

// A FIFO or a device under a data file's name is no file: Open and Save end
// at the File I/O error screen at once, and the node stays as it was.
TEST(OpenScreen, AFifoOrADeviceEndsOpenAndSaveAtTheFileTrap) {
  for (const testing::SpecialFile& special : testing::kSpecialFiles) {
    for (const bool saving : {false, true}) {
      SCOPED_TRACE(std::string(special.what) + (saving ? " at Save" : " at Open"));
      FileScreenRun s;
      if (!testing::makeSpecialFile(s.drive.file("NODE.TMF"), special.type)) continue;
      s.setList({1, 2});
      if (saving) {
        s.typeSave("", "node");
      } else {
        s.typeOpen("", "node");
      }
      s.run.device.key(' ');
      s.runLoop();

      EXPECT_TRUE(s.shown(" File I/O Error."));
      EXPECT_FALSE(s.shown(saving ? " Save ready ." : " Loading ready ."));
      struct stat info {};
      ASSERT_EQ(::lstat(s.drive.file("NODE.TMF").c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & S_IFMT, special.type);
      EXPECT_EQ(namesIn(s.drive.path()), std::vector<std::string>{"NODE.TMF"});
    }
  }
}

TEST(OpenScreen, AMissingDirectoryEndsAtTheFileTrap) {
  FileScreenRun s;
  s.setList({1, 2});
  s.typeOpen("C:\\NOPE", "marks");
  s.run.device.key(' ');
  s.runLoop();

  EXPECT_TRUE(s.shown("Path not found"));  // the listing's own message first
  EXPECT_TRUE(s.shown(" File I/O Error."));
  EXPECT_EQ(s.run.row(2), kMainTitle);
  EXPECT_EQ(s.run.ws.fileName, "No name");
  EXPECT_TRUE(namesIn(s.drive.path()).empty());
}

}  // namespace
}  // namespace tallimor
