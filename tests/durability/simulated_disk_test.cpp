// The simulated disk itself: what a power loss keeps of what was written,
// and that a failed call changes nothing. The other trials are only as
// strict as these rules.
#include "support/simulated_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace tallimor::testing {
namespace {

const std::string kDir = "/d";
const std::string kFile = "/d/f";
const DiskBytes kOld = {'o', 'l', 'd'};
// One byte longer than kOld, so a file mixing the two can equal neither, and a torn write of it
// can keep 0 to 3 bytes.
const DiskBytes kNew = {'n', 'e', 'w', '!'};

// A directory is flushed through a descriptor of its own, and read-only access is enough for
// fsync.
int openDirectory() { return osCalls().open(kDir.c_str(), O_RDONLY | O_DIRECTORY, 0); }

// Writes the new bytes into a fresh file beside kFile and renames it over
// kFile, flushing as asked.
void replace(bool flushFile, bool flushDirectory) {
  const int fd = osCalls().open("/d/t", O_RDWR | O_CREAT | O_EXCL, 0644);
  osCalls().pwrite(fd, kNew.data(), kNew.size(), 0);
  // Must come before the rename: a flushed name over unflushed data leaves an empty file after the
  // power loss, as the third case below expects.
  if (flushFile) osCalls().fsync(fd);
  osCalls().close(fd);
  osCalls().rename("/d/t", kFile.c_str());
  // fsync on the file covers its bytes, not its name; until the directory is flushed too, a power
  // loss brings the old file back.
  if (flushDirectory) {
    const int dir = openDirectory();
    osCalls().fsync(dir);
    osCalls().close(dir);
  }
}

TEST(SimulatedDisk, APowerLossKeepsOnlyWhatWasFlushed) {
  struct Case {
    const char* what;
    std::function<void()> work;
    PowerLoss loss;
    // An empty DiskBytes means the file is there with no bytes; nullopt would mean it is gone.
    std::optional<DiskBytes> after;
  };
  const Case cases[] = {
      {"a rename whose directory was not flushed", [] { replace(true, false); },
       PowerLoss::DropUnflushed, kOld},
      {"a file flushed and its rename flushed", [] { replace(true, true); },
       PowerLoss::DropUnflushed, kNew},
      {"a rename flushed over data that was not", [] { replace(false, true); },
       PowerLoss::DropUnflushed, DiskBytes{}},
      {"data written in place without a flush",
       [] {
         const int fd = osCalls().open(kFile.c_str(), O_WRONLY, 0);
         osCalls().pwrite(fd, kNew.data(), kNew.size(), 0);
         osCalls().close(fd);
       },
       PowerLoss::DropUnflushed, kOld},
      {"a removal whose directory was not flushed", [] { osCalls().unlink(kFile.c_str()); },
       PowerLoss::DropUnflushed, kOld},
      {"everything written, kept by a kill", [] { replace(false, false); },
       PowerLoss::KeepWrittenTearLast, kNew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedDisk disk;
    disk.makeDirectory(kDir);
    // Counts as already flushed: the cases that drop unflushed work fall back to these bytes.
    disk.putFile(kFile, kOld);
    c.work();
    disk.cutPowerNow(c.loss, 1);
    disk.restart();
    EXPECT_EQ(disk.bytesOf(kFile), c.after);
    EXPECT_EQ(disk.openHandles(), 0);
  }
}

TEST(SimulatedDisk, AWriteAtTheCutIsTornAndLaterCallsFail) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SimulatedDisk disk;
    disk.makeDirectory(kDir);
    disk.putFile(kFile, {});
    const int fd = osCalls().open(kFile.c_str(), O_WRONLY, 0);
    // Counted after the open, so that the next change is the pwrite below.
    disk.cutPowerAtChange(disk.changes() + 1, PowerLoss::KeepWrittenTearLast, seed);
    EXPECT_EQ(osCalls().pwrite(fd, kNew.data(), kNew.size(), 0), -1);
    EXPECT_EQ(osCalls().unlink(kFile.c_str()), -1);
    // Holds the errno of the unlink, the later of the two failed calls.
    EXPECT_EQ(errno, EIO);
    disk.restart();
    const auto kept = disk.bytesOf(kFile);
    ASSERT_TRUE(kept.has_value()) << "the removal after the cut never happened";
    // Fatal, because the comparison below would read past the end of kNew if more bytes were kept.
    ASSERT_LT(kept->size(), kNew.size());
    EXPECT_TRUE(std::equal(kept->begin(), kept->end(), kNew.begin())) << "a prefix of the write";
  }
}

TEST(SimulatedDisk, AFailedCallChangesNothing) {
  SimulatedDisk disk;
  disk.makeDirectory(kDir);
  disk.putFile(kFile, kOld);
  const int fd = osCalls().open(kFile.c_str(), O_WRONLY, 0);
  // Calls are numbered from 1, so size() + 1 picks the next one, the pwrite.
  disk.failCall(disk.calls().size() + 1, ENOSPC);
  EXPECT_EQ(osCalls().pwrite(fd, kNew.data(), kNew.size(), 0), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(disk.failureMet());
  EXPECT_EQ(disk.bytesOf(kFile), kOld);
  // The planned failure strikes one call only; the descriptor stays open and closes normally.
  EXPECT_EQ(osCalls().close(fd), 0);
}

}  // namespace
}  // namespace tallimor::testing
