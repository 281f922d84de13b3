// The durable replacement of a file: the target changes only in the one
// rename, keeps its permission bits, is reached through a link, is refused
// when it is no regular file, and a failure at any step leaves it whole with
// nothing else behind; the directory is flushed after the rename.
#include "system/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/non_regular_files.h"
#include "support/os_calls_guard.h"
#include "support/temp_dir.h"
#include "support/unnamed_file_open.h"
#include "system/whole_write.h"

namespace tallimor {
namespace {

using testing::Bytes;
using testing::fileBytes;
using testing::namesIn;
using testing::TempDir;

// The lengths differ on purpose: three bytes here against four in kNew, so a fake can tell the new
// file from the old one by its size alone.
const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', '!'};

// Replaces the file at path with kNew: the result of the first step that
// failed, or 0.
int replaceWithNew(const std::string& path) {
  // An early return destroys the replacement without a commit, which must leave the target as it
  // was and no temporary behind.
  FileReplacement replacement;
  if (const int begun = replacement.begin(path); begun != 0) return begun;
  if (const int written = writeAll(replacement.fd(), kNew.data(), kNew.size(), 0); written != 0) {
    return written;
  }
  return replacement.commit();
}

// The calls of a replacement, by kind, in order.
std::vector<std::string> seen;

// Tells file from directory by asking the descriptor itself, so the order of the two flushes can
// be checked. It goes on to the real fsync, not through the table, which would lead back here.
int recordingFsync(int fd) {
  struct stat info {};
  ::fstat(fd, &info);
  seen.push_back(S_ISDIR(info.st_mode) ? "fsync directory" : "fsync file");
  return ::fsync(fd);
}

int recordingRename(const char* from, const char* to) {
  seen.push_back("rename");
  return ::rename(from, to);
}

// Each case runs with a new file that has no name until it is whole, and
// again with a named temporary (as where the system cannot name such a file
// later): a refused look at /proc makes the replacement fall back to it.
class Replacement : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter is true for the run with an unnamed new file, which is skipped where the system
  // or the build has none, and false for the named temporary.
  void SetUp() override {
    if (GetParam() && !testing::replacementsMakeUnnamedFiles()) {
      GTEST_SKIP() << "this system makes no file without a name";
    }
    if (!GetParam()) {
      osCalls().access = [](const char* path, int mode) {
        // Only paths under /proc/ are refused; every other check gets the system's real answer.
        if (std::strncmp(path, "/proc/", 6) == 0) {
          errno = ENOENT;
          return -1;
        }
        return ::access(path, mode);
      };
    }
  }
  std::string target() const { return dir_.file("MARKS.tmf"); }

  TempDir dir_;
  // Built before SetUp runs, so the fakes put into the table there and in the test bodies all come
  // after it.
  testing::OsCallsGuard guard_;
};

TEST_P(Replacement, TheTargetGetsTheNewBytesKeepsItsBitsAndTheDirectoryIsFlushedAfter) {
  testing::writeBytes(target(), kOld);
  // 0640 is neither the 0600 of a private temporary nor the 0644 a new file gets under the common
  // umask 022, so bits that were not carried over would show.
  ASSERT_EQ(::chmod(target().c_str(), 0640), 0);
  osCalls().fsync = recordingFsync;
  osCalls().rename = recordingRename;
  seen.clear();
  EXPECT_EQ(replaceWithNew(target()), 0);
  EXPECT_EQ(fileBytes(target()), kNew);
  struct stat info {};
  ASSERT_EQ(::stat(target().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640U);
  // The bytes must be on the disk before the name points to them, and the directory is flushed
  // last because the rename itself is lost in a power cut until then. Both runs give this same
  // list, since linkat is not recorded.
  EXPECT_EQ(seen, (std::vector<std::string>{"fsync file", "rename", "fsync directory"}));
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});

  // A new file gets the bits any file made now gets.
  const std::string fresh = dir_.file("NEW.tmf");
  EXPECT_EQ(replaceWithNew(fresh), 0);
  // Opened with 0666 so that the umask alone decides the bits, for example 0644 under 022.
  // Comparing with this file rather than a fixed number lets the test hold under any umask.
  const int made = ::open(dir_.file("made").c_str(), O_CREAT | O_WRONLY, 0666);
  ::close(made);
  struct stat expected {};
  ASSERT_EQ(::stat(dir_.file("made").c_str(), &expected), 0);
  ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, expected.st_mode & 07777);
  EXPECT_EQ(fileBytes(fresh), kNew);
}

TEST_P(Replacement, ALinkIsFollowedToItsFileAndALinkToNothingIsRefused) {
  std::filesystem::create_directory(dir_.file("real"));
  testing::writeBytes(dir_.file("real/MARKS.tmf"), kOld);
  // The link's text is relative, so it leads on from the directory holding the link, not from the
  // working directory of the test.
  std::filesystem::create_symlink("real/MARKS.tmf", target());
  EXPECT_EQ(replaceWithNew(target()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(target()));
  EXPECT_EQ(fileBytes(dir_.file("real/MARKS.tmf")), kNew);
  EXPECT_EQ(namesIn(dir_.file("real")), std::vector<std::string>{"MARKS.tmf"});

  const std::string dangling = dir_.file("LOST.tmf");
  std::filesystem::create_symlink("real/missing.tmf", dangling);
  EXPECT_EQ(replaceWithNew(dangling), kNotRegularFile);
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(namesIn(dir_.file("real")), std::vector<std::string>{"MARKS.tmf"})
      << "nothing is made where the link leads";
}

TEST_P(Replacement, WhatIsNoRegularFileIsLeftAsItIs) {
  std::filesystem::create_directory(dir_.file("folder"));
  EXPECT_EQ(replaceWithNew(dir_.file("folder")), EISDIR);
  // Starts at one for the folder; a kind that cannot be made here is skipped and not counted.
  std::size_t made = 1;
  for (const testing::SpecialFile& special : testing::kSpecialFiles) {
    SCOPED_TRACE(special.what);
    const std::string path = dir_.file(special.what);
    if (!testing::makeSpecialFile(path, special.type)) continue;
    ++made;
    EXPECT_EQ(replaceWithNew(path), kNotRegularFile);
    struct stat info {};
    // lstat looks at the path itself, so something put in its place would show as another type.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, special.type);
  }
  EXPECT_EQ(namesIn(dir_.path()).size(), made) << "no temporary is left";
}

TEST_P(Replacement, AFailureAtAnyStepLeavesTheTargetWholeAndNothingBehind) {
  const struct {
    const char* what;
    void (*inject)(OsCalls&);
    int error;
    bool unnamedOnly;  // a step only a new file without a name takes
  } cases[] = {
      {"the new file cannot be made",
       [](OsCalls& calls) {
         calls.open = [](const char* path, int flags, mode_t mode) {
           // The access mode is a field, not a single bit, so it is masked out before comparing.
           // Opens that only read, such as that of a directory, still work.
           if ((flags & O_ACCMODE) == O_RDWR) {
             errno = EIO;
             return -1;
           }
           return ::open(path, flags, mode);
         };
       },
       EIO, false},
      {"the write fails",
       [](OsCalls& calls) {
         calls.pwrite = [](int, const void*, std::size_t, off_t) -> ssize_t {
           errno = ENOSPC;
           return -1;
         };
       },
       ENOSPC, false},
      {"the flush fails",
       [](OsCalls& calls) {
         // Every flush fails, but the file's comes first, so the commit ends before the rename and
         // the target keeps its old bytes.
         calls.fsync = [](int) {
           errno = EIO;
           return -1;
         };
       },
       EIO, false},
      {"naming the new file fails",
       [](OsCalls& calls) {
         calls.linkat = [](int, const char*, int, const char*, int) {
           errno = EIO;
           return -1;
         };
       },
       EIO, true},
      {"closing the new file fails",
       [](OsCalls& calls) {
         calls.close = [](int fd) {
           struct stat info {};
           // Four bytes is the size of kNew. The size has to be taken before the real close, which
           // still happens so that no descriptor leaks when the error is reported.
           const bool newFile = ::fstat(fd, &info) == 0 && info.st_size == 4;
           ::close(fd);
           if (!newFile) return 0;
           errno = EIO;
           return -1;
         };
       },
       EIO, false},
      {"the rename fails",
       [](OsCalls& calls) {
         calls.rename = [](const char*, const char*) {
           errno = EIO;
           return -1;
         };
       },
       EIO, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, since a case whose step is not reached leaves kNew in the
    // target.
    testing::writeBytes(target(), kOld);
    int result = 0;
    {
      // Limits the injected failure to this one replacement, so cases do not add up.
      testing::OsCallsGuard step;
      c.inject(osCalls());
      result = replaceWithNew(target());
    }
    // With a named temporary linkat is never called, so that case expects 0 and kNew; in the
    // unnamed run it expects EIO and kOld.
    const bool reached = GetParam() || !c.unnamedOnly;
    EXPECT_EQ(result, reached ? c.error : 0);
    EXPECT_EQ(fileBytes(target()), reached ? kOld : kNew);
    EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});
  }
}

TEST_P(Replacement, AReplacementGivenUpLeavesNothing) {
  testing::writeBytes(target(), kOld);
  {
    // The scope ends without a commit, so the destructor alone has to clear away the written file.
    FileReplacement replacement;
    ASSERT_EQ(replacement.begin(target()), 0);
    ASSERT_EQ(writeAll(replacement.fd(), kNew.data(), kNew.size(), 0), 0);
  }
  EXPECT_EQ(fileBytes(target()), kOld);
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});
}

TEST_P(Replacement, ACommitNoLongerWantedOnceTheFileIsWholeReplacesNothing) {
  testing::writeBytes(target(), kOld);
  osCalls().fsync = recordingFsync;
  osCalls().rename = recordingRename;
  for (const bool wanted : {false, true}) {
    seen.clear();
    FileReplacement replacement;
    ASSERT_EQ(replacement.begin(target()), 0);
    ASSERT_EQ(writeAll(replacement.fd(), kNew.data(), kNew.size(), 0), 0);
    // Static, so the lambda can read it without capturing anything.
    static bool cancel = false;
    cancel = !wanted;
    // A true answer from the callback means stop: with wanted false, cancel is true, the commit
    // gives ECANCELED and neither the rename nor the directory flush follows.
    const int result = replacement.commit([] {
      seen.push_back("asked");
      return cancel;
    });
    EXPECT_EQ(result, wanted ? 0 : ECANCELED);
    EXPECT_EQ(fileBytes(target()), wanted ? kNew : kOld);
    // The replacement is still alive here, so a named temporary must be gone by the time commit
    // returns, not only after the destructor.
    EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"MARKS.tmf"});
    // Asked at the last moment: after the file reached the disk.
    const std::vector<std::string> expected =
        wanted ? std::vector<std::string>{"fsync file", "asked", "rename", "fsync directory"}
               : std::vector<std::string>{"fsync file", "asked"};
    EXPECT_EQ(seen, expected);
    testing::writeBytes(target(), kOld);
  }
}

// Runs every test twice, false first, with Named or Unnamed at the end of its name.
INSTANTIATE_TEST_SUITE_P(NewFile, Replacement, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Unnamed" : "Named";
                         });

}  // namespace
}  // namespace tallimor
