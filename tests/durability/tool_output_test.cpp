// tallimor-tool's data file written with `import -o` on a disk that fails
// any call and loses its power at any change: the old file stays whole or
// the new one is there whole, a failure ends the run with status 1 and its
// one line, and nothing else is left beside the file.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "durability/durability_run.h"
#include "tool/tool_command.h"
#include "tool/tool_files.h"

namespace tallimor {
namespace {

using testing::DiskBytes;
using testing::kDrive;
using testing::onDrive;
using testing::SimulatedDisk;

DiskBytes bytesOf(const std::vector<float>& values) {
  const std::string bytes = dataFileBytesOf(values);
  return {bytes.begin(), bytes.end()};
}

const std::vector<float> kOldValues = {9, 8, 7};
const std::vector<float> kImported = {1, 2, 3};

// `tallimor-tool import marks.txt -o MARKS.TMF`, over an old file or as a
// new one.
template <bool overOld>
struct ImportRun {
  ImportRun() {
    disk.makeDirectory(kDrive);
    disk.putFile(onDrive("marks.txt"), {'1', '\n', '2', '\n', '3', '\n'});
    if (overOld) disk.putFile(onDrive("MARKS.TMF"), bytesOf(kOldValues));
    disk.onCut = [this] { endedBeforeCut = false; };
  }
  void act() {
    result = runTool({"import", onDrive("marks.txt"), "-o", onDrive("MARKS.TMF")});
    if (!disk.powerCut()) endedBeforeCut = true;
  }
  bool oldFileThere() const {
    const auto bytes = disk.bytesOf(onDrive("MARKS.TMF"));
    return overOld ? bytes == bytesOf(kOldValues) : !bytes.has_value();
  }
  bool newFileThere() const { return disk.bytesOf(onDrive("MARKS.TMF")) == bytesOf(kImported); }

  void check(int error) {
    if (result.status == 0) {
      EXPECT_TRUE(newFileThere());
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_FALSE(result.err.empty()) << "a failure says why";
      EXPECT_EQ(result.err.find('\n'), std::string::npos) << "in one line: " << result.err;
      EXPECT_TRUE(oldFileThere()) << "a failed import leaves the old file whole, or none";
    }
    EXPECT_TRUE(result.status == 0 || (error != 0 && error != EINTR))
        << "an interrupted call is made again: " << result.err;
    EXPECT_EQ(disk.namesIn(kDrive).size(), overOld || result.status == 0 ? 2U : 1U)
        << "nothing but the input and the file is left";
    EXPECT_EQ(disk.openHandles(), 0);
  }
  void checkAfterPowerLoss() {
    if (endedBeforeCut && result.status == 0) {
      EXPECT_TRUE(newFileThere()) << "a file the tool said it wrote outlasts the power";
    } else {
      EXPECT_TRUE(oldFileThere() || newFileThere()) << "the old file or the new one, never a mix";
    }
  }

  SimulatedDisk disk;
  ToolRun result;
  bool endedBeforeCut = false;
};

TEST(ImportOnAFailingDisk, OverAnOldFile) { testing::failEachCallInTurn<ImportRun<true>>(); }
TEST(ImportOnAFailingDisk, AsANewFile) { testing::failEachCallInTurn<ImportRun<false>>(); }
TEST(ImportThroughAPowerLoss, OverAnOldFile) { testing::cutPowerAtEachChange<ImportRun<true>>(); }
TEST(ImportThroughAPowerLoss, AsANewFile) { testing::cutPowerAtEachChange<ImportRun<false>>(); }

}  // namespace
}  // namespace tallimor
