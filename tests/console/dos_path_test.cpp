// Typed DOS-style paths onto host paths: the drive directory, both
// separators, POSIX paths as themselves, names matched without regard to
// case, and names the host cannot take.
#include "console/dos_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "console/failure.h"
#include "support/os_calls_guard.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

using tallimor::testing::TempDir;
using tallimor::testing::writeBytes;

class DosPath : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(drive_.file("data"));
    writeBytes(drive_.file("data/marks.TMF"), {});
  }
  // The host path of a name inside the drive directory.
  std::string onDrive(const std::string& name) const { return drive_.file(name); }

  TempDir drive_;
};

TEST_F(DosPath, MapsTypedPathsOntoTheDriveDirectory) {
  const struct {
    std::string typed;
    std::string host;
  } cases[] = {
      {"C:\\DATA\\MARKS.tmf", onDrive("data/marks.TMF")},
      {"c:\\data\\Marks.Tmf", onDrive("data/marks.TMF")},
      {"C:/DATA/MARKS.tmf", onDrive("data/marks.TMF")},
      {"C:\\DATA\\\\MARKS.tmf", onDrive("data/marks.TMF")},
      {"C:DATA\\MARKS.tmf", onDrive("data/marks.TMF")},
      {"DATA\\MARKS.tmf", onDrive("data/marks.TMF")},
      {"C:\\DATA\\NEW.tmf", onDrive("data/NEW.tmf")},
      {"\\NOWHERE\\DATA\\MARKS.tmf", onDrive("NOWHERE/DATA/MARKS.tmf")},
      {"\\MARKS.tmf", onDrive("MARKS.tmf")},
      {"C:\\DATA\\", onDrive("data")},
      {"\\", drive_.path()},
      {"", drive_.path()},
      {"D:", drive_.path()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostPath(c.typed, drive_.path()), c.host) << c.typed;
  }
}

// The drive directory is the drive's root: ".." climbs only as far as it.
TEST_F(DosPath, DotsClimbNoHigherThanTheDrive) {
  const struct {
    std::string typed;
    std::string host;
  } cases[] = {
      {"C:\\..\\..", drive_.path()},
      {"C:\\..\\..\\DD.tmf", onDrive("DD.tmf")},
      {"..\\MARKS.tmf", onDrive("MARKS.tmf")},
      {"C:..", drive_.path()},
      {"\\DATA\\..\\..\\..\\DATA\\MARKS.tmf", onDrive("data/marks.TMF")},
      {"C:\\DATA\\.\\MARKS.tmf", onDrive("data/marks.TMF")},
      {"C:\\.\\", drive_.path()},
      {"DATA/../MARKS.tmf", onDrive("MARKS.tmf")},
      // Out of a directory that is not there, names are found again.
      {"\\NOWHERE\\..\\DATA\\MARKS.tmf", onDrive("data/marks.TMF")},
      {"\\NOWHERE\\X\\..\\MARKS.tmf", onDrive("NOWHERE/MARKS.tmf")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostPath(c.typed, drive_.path()), c.host) << c.typed;
  }
}

TEST_F(DosPath, PosixPathIsUsedAsItself) {
  const TempDir other;
  writeBytes(other.file("Marks.tmf"), {});
  EXPECT_EQ(hostPath(other.path() + "/", drive_.path()), other.path());
  EXPECT_EQ(hostPath(other.path() + "/MARKS.TMF", drive_.path()), other.file("Marks.tmf"));
  EXPECT_EQ(hostPath(other.path() + "/x/MARKS.tmf", drive_.path()), other.file("x/MARKS.tmf"));
  // ".." is the host's own: here a step up and down again into the directory.
  const std::string leaf = std::filesystem::path(other.path()).filename().string();
  EXPECT_EQ(hostPath(other.path() + "/../" + leaf + "/MARKS.TMF", drive_.path()),
            other.path() + "/../" + leaf + "/Marks.tmf");
}

TEST_F(DosPath, ExactNameWinsOverOtherCases) {
  writeBytes(onDrive("Both.tmf"), {});
  writeBytes(onDrive("BOTH.TMF"), {});
  EXPECT_EQ(hostPath("\\Both.tmf", drive_.path()), onDrive("Both.tmf"));
  EXPECT_EQ(hostPath("\\BOTH.TMF", drive_.path()), onDrive("BOTH.TMF"));
  // Neither exact: the first in byte order, the same every time.
  EXPECT_EQ(hostPath("\\both.tmf", drive_.path()), onDrive("BOTH.TMF"));
}

// The case of the code page's letters is left aside as that of ASCII is:
// a name typed in small letters finds its capitals on the disk.
TEST_F(DosPath, LettersOfTheCodePageMatchWithoutRegardToCase) {
  writeBytes(onDrive("KLASSE \xC3\x9C.tmf"), {});                   // Ü
  std::filesystem::create_directory(onDrive("\xC3\x89T\xC3\x89"));  // ÉTÉ
  const struct {
    std::string typed;  // console text
    std::string host;
  } cases[] = {
      {"klasse \x81.TMF", onDrive("KLASSE \xC3\x9C.tmf")},
      {"KLASSE \x9A.TMF", onDrive("KLASSE \xC3\x9C.tmf")},
      {"\x82t\x82\\x.tmf", onDrive("\xC3\x89T\xC3\x89/x.tmf")},  // été
      {"klasse \x9B.tmf", onDrive("klasse \xC2\xA2.tmf")},       // ¢ is no letter
  };
  for (const auto& c : cases) EXPECT_EQ(hostPath(c.typed, drive_.path()), c.host) << c.typed;
}

// A path read back from a file of the program's stays in the drive
// directory, whether it climbs or starts at the host's root.
TEST_F(DosPath, APathOnTheDriveNeverLeavesIt) {
  const TempDir other;
  const struct {
    std::string read;
    std::string host;
  } cases[] = {
      {"TMir 1.TMF", onDrive("TMir 1.TMF")},
      {"..\\..\\TMir 1.TMF", onDrive("TMir 1.TMF")},
      {"/TMir 1.TMF", onDrive("TMir 1.TMF")},
      {"//DATA/marks.tmf", onDrive("data/marks.TMF")},
      {other.path() + "/TMir 1.TMF", onDrive(other.path().substr(1) + "/TMir 1.TMF")},
      {"/../../TMir 1.TMF", onDrive("TMir 1.TMF")},
      {"C:\\DATA\\..\\..\\TMir 1.TMF", onDrive("TMir 1.TMF")},
      {"", drive_.path()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostPathOnDrive(c.read, drive_.path()), c.host) << c.read;
  }
}

// A directory the disk cannot read is no directory without the name: the
// typed name may be the very file meant, so the look-up fails instead.
TEST_F(DosPath, ADirectoryTheDiskCannotReadFailsTheLookUp) {
  testing::OsCallsGuard guard;
  osCalls().readdir = [](DIR*) -> dirent* {
    errno = EIO;
    return nullptr;
  };
  try {
    hostPath("data\\MARKS.tmf", drive_.path());
    ADD_FAILURE() << "the look-up went on as if the file were missing";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDeviceIoError);
    EXPECT_EQ(failure.error, EIO);
    EXPECT_EQ(failure.path, onDrive("data"));
  }
  // The exact name needs no listing; a directory that may not be listed
  // holds no other name.
  EXPECT_EQ(hostPath("data\\marks.TMF", drive_.path()), onDrive("data/marks.TMF"));
  osCalls().opendir = [](const char*) -> DIR* {
    errno = EACCES;
    return nullptr;
  };
  EXPECT_EQ(hostPath("data\\MARKS.tmf", drive_.path()), onDrive("data/MARKS.tmf"));
}

TEST_F(DosPath, NamesTheHostCannotTakeAreBadFileNames) {
  const std::string cases[] = {
      std::string("\\MA\0RKS.tmf", 11),
      "\\MA\tRKS.tmf",
      "C:\\DATA\x7F\\A.tmf",
      "\\" + std::string(300, 'A'),
  };
  for (const std::string& typed : cases) {
    try {
      hostPath(typed, drive_.path());
      ADD_FAILURE() << "accepted " << typed;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kBadFileName);
    }
  }
}

TEST(SplitDosPath, CutsBeforeTheLastComponent) {
  const struct {
    std::string_view typed, directory, name;
  } cases[] = {
      {"C:\\DATA\\*.TMF", "C:\\DATA\\", "*.TMF"},
      {"/tmp/x/*.tmf", "/tmp/x/", "*.tmf"},
      {"\\*.tmf", "\\", "*.tmf"},
      {"C:*.tmf", "C:", "*.tmf"},
      {"*.tmf", "", "*.tmf"},
      {"C:\\DATA\\", "C:\\DATA\\", ""},
  };
  for (const auto& c : cases) {
    const DosPathParts parts = splitDosPath(c.typed);
    EXPECT_EQ(parts.directory, c.directory) << c.typed;
    EXPECT_EQ(parts.name, c.name) << c.typed;
  }
}

}  // namespace
}  // namespace tallimor
