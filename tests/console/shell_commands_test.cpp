// The interpreter's wide listing and deletion, drawn into the screen model.
#include "console/shell_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/os_calls_guard.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using tallimor::testing::TempDir;
using tallimor::testing::writeBytes;

class ShellCommands : public ::testing::Test {
 protected:
  // A file of the given size in the drive directory.
  void makeFile(const std::string& name, std::size_t bytes) {
    writeBytes(drive_.file(name), tallimor::testing::Bytes(bytes, 'x'));
  }
  // A row of the screen without its trailing blanks.
  std::string row(int r) const {
    std::string text(screen_.rowText(r));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  TempDir drive_;
  TextScreen screen_;
};

TEST_F(ShellCommands, ListsMatchingFilesInColumnsWithACount) {
  makeFile("A.TMF", 1000);
  makeFile("b.tmf", 500);
  makeFile("c.Tmf", 294);
  makeFile("notes.txt", 7);
  makeFile("x.tmf.bak", 7);
  std::filesystem::create_directory(drive_.file("d.tmf"));  // directories are not listed
  screen_.moveTo(5, 1);

  listDirectory(screen_, "\\*.TMF", drive_.path());
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), " Directory of \\");
  EXPECT_EQ(row(7), "");
  EXPECT_EQ(row(8), "A.TMF           b.tmf           c.Tmf");
  EXPECT_EQ(row(9), "        3 file(s)        1,794 bytes");
  EXPECT_EQ(screen_.row(), 10);
  EXPECT_EQ(screen_.column(), 1);
}

TEST_F(ShellCommands, FillsFiveColumnsPerRowAndGivesLongNamesMoreFields) {
  for (const char* name : {"F1.TMF", "F2.TMF", "F3.TMF", "F4.TMF", "F5.TMF", "F6.TMF"}) {
    makeFile(name, 1);
  }
  makeFile("G-A-RATHER-LONG-NAME.TMF", 1);
  std::filesystem::create_directory(drive_.file("sub"));
  makeFile("sub/Q.tmf", 1);

  listDirectory(screen_, "C:\\*.tmf", drive_.path());
  EXPECT_EQ(row(2), " Directory of C:\\");
  EXPECT_EQ(row(4), "F1.TMF          F2.TMF          F3.TMF          F4.TMF          F5.TMF");
  EXPECT_EQ(row(5), "F6.TMF          G-A-RATHER-LONG-NAME.TMF");
  EXPECT_EQ(row(6), "        7 file(s)            7 bytes");

  // The wildcards: "?" is one character; a sub-directory by a typed path.
  TextScreen other;
  listDirectory(other, "C:\\SUB\\?.TMF", drive_.path());
  EXPECT_EQ(std::string(other.rowText(4)).substr(0, 6), "Q.tmf ");
}

TEST_F(ShellCommands, ListingScrollsAtTheFootOfTheTextArea) {
  makeFile("A.TMF", 1);
  screen_.moveTo(23, 1);
  listDirectory(screen_, "\\*.tmf", drive_.path());
  EXPECT_EQ(row(20), " Directory of \\");
  EXPECT_EQ(row(22), "A.TMF");
  EXPECT_EQ(row(23), "        1 file(s)            1 bytes");
  EXPECT_EQ(screen_.row(), 24);
}

// The host's names are UTF-8; the listing shows them in the code page, with
// "?" for what it lacks, and the pattern is matched in the code page too.
TEST_F(ShellCommands, ListsUtf8NamesInTheCodePage) {
  makeFile("ZO\xC3\xAB.TMF", 1);    // ë, which the code page has
  makeFile("ZO\xC3\x8B.TMF", 1);    // Ë, which it lacks
  makeFile("\xE2\x82\xAC.TMF", 1);  // €
  makeFile("OLD\x89.TMF", 1);       // not UTF-8 at all

  listDirectory(screen_, "\\*.TMF", drive_.path());
  EXPECT_EQ(row(4), "?.TMF           OLD?.TMF        ZO?.TMF         ZO\x89.TMF");

  // The code page's letters sort without regard to case, as ASCII ones do.
  TextScreen sorted;
  makeFile(
      "\xC3\x9C"
      "A.TMF",
      1);  // Ü
  makeFile(
      "\xC3\xBC"
      "b.tmf",
      1);  // ü
  listDirectory(sorted,
                "\\?"
                "?.TMF",
                drive_.path());
  EXPECT_EQ(std::string(sorted.rowText(4)).substr(0, 22),
            "\x9A"
            "A.TMF          "
            "\x81"
            "b.tmf");

  TextScreen matched;
  listDirectory(matched, "\\ZO\x89*.TMF", drive_.path());
  EXPECT_EQ(std::string(matched.rowText(4)).substr(0, 8), "ZO\x89.TMF ");
  EXPECT_EQ(std::string(matched.rowText(5)).find("1 file(s)"), 8U);
}

TEST_F(ShellCommands, ListingShowsTheShortMessages) {
  listDirectory(screen_, "\\*.tmf", drive_.path());
  EXPECT_EQ(row(2), " Directory of \\");
  EXPECT_EQ(row(4), "File not found");

  TextScreen missing;
  listDirectory(missing, "C:\\NOWHERE\\*.tmf", drive_.path());
  EXPECT_EQ(std::string(missing.rowText(2)).find("Path not found"), 0U);
  EXPECT_EQ(missing.row(), 3);

  TextScreen bad;
  listDirectory(bad, std::string("C:\\A\0B\\*.tmf", 12), drive_.path());
  EXPECT_EQ(std::string(bad.rowText(2)).find("Invalid path"), 0U);
}

TEST_F(ShellCommands, DeleteRemovesTheOneNamedFileSilently) {
  makeFile("marks.tmf", 10);
  makeFile("OTHER.TMF", 10);
  screen_.moveTo(7, 1);
  deleteFile(screen_, "C:\\MARKS.TMF", drive_.path());
  EXPECT_FALSE(std::filesystem::exists(drive_.file("marks.tmf")));
  EXPECT_EQ(screen_.row(), 7);
  EXPECT_EQ(row(7), "");

  // A wildcard is part of the name, not a licence to remove everything.
  deleteFile(screen_, "\\*.TMF", drive_.path());
  EXPECT_TRUE(std::filesystem::exists(drive_.file("OTHER.TMF")));
  EXPECT_EQ(row(7), "File not found");
}

TEST_F(ShellCommands, DeleteShowsTheShortMessages) {
  deleteFile(screen_, "\\GONE.TMF", drive_.path());
  deleteFile(screen_, "\\NOWHERE\\GONE.TMF", drive_.path());
  std::filesystem::create_directory(drive_.file("dir.tmf"));
  deleteFile(screen_, "\\DIR.TMF", drive_.path());
  EXPECT_EQ(row(1), "File not found");
  EXPECT_EQ(row(2), "Path not found");
  EXPECT_EQ(row(3), "Access denied");
  EXPECT_TRUE(std::filesystem::exists(drive_.file("dir.tmf")));
  EXPECT_EQ(screen_.row(), 4);
}

TEST_F(ShellCommands, TheListingAndTheDeletionGoThroughTheSystemCallSeam) {
  makeFile("marks.tmf", 10);
  tallimor::testing::OsCallsGuard guard;
  // A file the system will not remove, as on a read-only disk.
  osCalls().unlink = [](const char*) {
    errno = EROFS;
    return -1;
  };
  deleteFile(screen_, "\\MARKS.TMF", drive_.path());
  EXPECT_EQ(row(1), "Access denied");
  EXPECT_TRUE(std::filesystem::exists(drive_.file("marks.tmf")));
  // A directory the system will not list.
  osCalls().opendir = [](const char*) -> DIR* {
    errno = EACCES;
    return nullptr;
  };
  TextScreen refused;
  listDirectory(refused, "\\*.tmf", drive_.path());
  EXPECT_EQ(refused.rowText(2).find("Access denied"), 0U);
  EXPECT_EQ(refused.row(), 3);
}

}  // namespace
}  // namespace tallimor
