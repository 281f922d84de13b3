// Save and Open through the File menu on a disk that fails any call and
// loses its power at any change: the user keeps the old file or gets the
// new one whole, a failure is told on the File I/O error screen, no
// half-written file carries the name and no temporary file stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "durability/durability_run.h"
#include "file_screens/file_screens.h"
#include "files/data_file.h"
#include "support/program_run.h"
#include "workspace/new_file.h"

namespace tallimor {
namespace {

using testing::DiskBytes;
using testing::kDrive;
using testing::onDrive;
using testing::SimulatedDisk;

constexpr const char* kSaved = " Save ready .";
constexpr const char* kLoaded = " Loading ready .";
constexpr const char* kFileError = " File I/O Error.";

// The bytes of a data file holding the values.
DiskBytes bytesOfList(const std::vector<float>& values) {
  Workspace ws;
  initialiseWorkspace(ws);
  newFile(ws);
  ws.dataCount = static_cast<std::int16_t>(values.size());
  std::copy(values.begin(), values.end(), ws.DataList.begin() + 1);
  const std::string bytes = dataFileBytes(ws);
  return {bytes.begin(), bytes.end()};
}

// A program at its main screen with the File menu's Open and Save, on the
// simulated disk, holding a list; frames are counted until the power goes.
struct FileMenuRun {
  explicit FileMenuRun(bool unnamedFiles) {
    disk.unnamedFiles = unnamedFiles;
    disk.makeDirectory(kDrive);
    run = std::make_unique<ProgramRun>(ShellSetup{"/opt/tallimor", kDrive});
    run->screens.openFile = openFile;
    run->screens.saveFile = saveFile;
    run->console.setColor(0, 7);
    newFile(run->ws);
    disk.onCut = [this] { framesBeforeCut = run->device.frames.size(); };
  }
  void holdList(const std::vector<float>& values) {
    run->ws.dataCount = static_cast<std::int16_t>(values.size());
    std::copy(values.begin(), values.end(), run->ws.DataList.begin() + 1);
  }
  std::vector<float> listHeld() const {
    return {run->ws.DataList.begin() + 1, run->ws.DataList.begin() + 1 + run->ws.dataCount};
  }
  void runLoop() {
    try {
      mainLoop(run->console, run->ws, run->screens);
    } catch (const InputExhausted&) {
    }
    if (!disk.powerCut()) framesBeforeCut = run->device.frames.size();
  }
  // Whether a frame the user saw before the power went had a row reading
  // the text.
  bool shown(const std::string& text) const {
    for (std::size_t k = 0; k < framesBeforeCut; ++k) {
      for (int row = 1; row <= kScreenRows; ++row) {
        if (rowText(run->device.frames[k], row) == text) return true;
      }
    }
    return false;
  }

  SimulatedDisk disk;
  std::unique_ptr<ProgramRun> run;
  std::size_t framesBeforeCut = 0;
};

const std::vector<float> kOldList = {9, 8, 7};
const std::vector<float> kNewList = {1, 2, 3, 4, 5};

// Save of the held list as MARKS.tmf in the start directory, over an old
// file (answering "y") or as a new one, through an unnamed file or a named
// temporary one.
template <bool overOld, bool unnamedFiles>
struct SaveRun : FileMenuRun {
  SaveRun() : FileMenuRun(unnamedFiles) {
    if (overOld) disk.putFile(onDrive("MARKS.tmf"), bytesOfList(kOldList));
    namesBefore = disk.namesIn(kDrive);
    holdList(kNewList);
  }
  void act() {
    run->device.line("file").type("3").line("").line("marks");
    if (overOld) run->device.line("y");
    run->device.key(' ');
    runLoop();
  }
  // The file as the user may find it when the save did not finish: the
  // old one, or, for a new name, none or an empty one.
  bool oldFileThere() const {
    const auto bytes = disk.bytesOf(onDrive("MARKS.tmf"));
    return overOld ? bytes == bytesOfList(kOldList) : !bytes || bytes->empty();
  }
  bool newFileThere() const { return disk.bytesOf(onDrive("MARKS.tmf")) == bytesOfList(kNewList); }
  // Whether the save was told ready; else it was told failed, and an
  // interrupted call is never the cause.
  bool toldSaved(int error) const {
    const bool saved = shown(kSaved);
    EXPECT_NE(saved, shown(kFileError)) << "the save is either ready or told failed";
    EXPECT_TRUE(saved || (error != EINTR && error != 0)) << "an interrupted call is made again";
    return saved;
  }

  void check(int error) {
    const bool saved = toldSaved(error);
    if (saved) {
      EXPECT_TRUE(newFileThere());
      EXPECT_EQ(run->ws.fileName, "MARKS.tmf");
    } else {
      EXPECT_TRUE(oldFileThere()) << "a failed save leaves the old file whole";
      EXPECT_EQ(run->ws.fileName, "No name");
    }
    EXPECT_EQ(listHeld(), kNewList);
    // Nothing but the file and the settings the screens read is left.
    for (const std::string& name : disk.namesIn(kDrive)) {
      EXPECT_TRUE(name == "MARKS.tmf" || name == "line.dll") << "left behind: " << name;
    }
    EXPECT_EQ(disk.openHandles(), 0);
  }
  void checkAfterPowerLoss() {
    if (shown(kSaved)) {
      EXPECT_TRUE(newFileThere()) << "a save shown ready outlasts the power";
    } else {
      EXPECT_TRUE(oldFileThere() || newFileThere()) << "the old file or the new one, never a mix";
    }
  }
  std::vector<std::string> namesBefore;
};

TEST(SaveOnAFailingDisk, OverAnOldFile) { testing::failEachCallInTurn<SaveRun<true, true>>(); }
TEST(SaveOnAFailingDisk, OverAnOldFileThroughANamedTemporary) {
  testing::failEachCallInTurn<SaveRun<true, false>>();
}
TEST(SaveOnAFailingDisk, AsANewFile) { testing::failEachCallInTurn<SaveRun<false, true>>(); }
TEST(SaveOnAFailingDisk, AsANewFileThroughANamedTemporary) {
  testing::failEachCallInTurn<SaveRun<false, false>>();
}

TEST(SaveThroughAPowerLoss, OverAnOldFile) { testing::cutPowerAtEachChange<SaveRun<true, true>>(); }
TEST(SaveThroughAPowerLoss, OverAnOldFileThroughANamedTemporary) {
  testing::cutPowerAtEachChange<SaveRun<true, false>>();
}
TEST(SaveThroughAPowerLoss, AsANewFile) { testing::cutPowerAtEachChange<SaveRun<false, true>>(); }

// Save over MARKS.tmf in a directory that takes no new name, where the file
// can only be written in place.
struct InPlaceSaveRun : SaveRun<true, true> {
  InPlaceSaveRun() {
    disk.putFile(onDrive("line.dll"), {});
    disk.fixNamesIn(kDrive);
    namesBefore = disk.namesIn(kDrive);
  }
  void check(int error) {
    const bool saved = toldSaved(error);
    if (saved) {
      EXPECT_TRUE(newFileThere());
    } else {
      // A failure before the write leaves the old file, one after it the
      // new file that could not be flushed.
      EXPECT_TRUE(oldFileThere() || newFileThere()) << "never a mix";
    }
    EXPECT_EQ(disk.namesIn(kDrive), namesBefore);
    EXPECT_EQ(disk.openHandles(), 0);
  }
  // Written in place, a file cut off while it is written is torn: only the
  // save told ready is promised.
  void checkAfterPowerLoss() {
    if (shown(kSaved)) {
      EXPECT_TRUE(newFileThere()) << "a save shown ready outlasts the power";
    }
  }
};

TEST(SaveOnAFailingDisk, InPlaceWhereTheDirectoryTakesNoNewFile) {
  testing::failEachCallInTurn<InPlaceSaveRun>();
}
TEST(SaveThroughAPowerLoss, InPlaceWhereTheDirectoryTakesNoNewFile) {
  testing::cutPowerAtEachChange<InPlaceSaveRun>();
}

// Open of MARKS.tmf, the held list given up ("n" to saving it first).
struct OpenRun : FileMenuRun {
  OpenRun() : FileMenuRun(true) {
    disk.putFile(onDrive("MARKS.tmf"), bytesOfList(kNewList));
    holdList(kOldList);
  }
  void act() {
    run->device.line("file").type("2").type("n").line("").line("marks").key(' ');
    runLoop();
  }
  void check(int error) {
    const bool loaded = shown(kLoaded);
    EXPECT_NE(loaded, shown(kFileError)) << "the open is either ready or told failed";
    EXPECT_TRUE(loaded || (error != EINTR && error != 0)) << "an interrupted call is made again";
    if (loaded) {
      EXPECT_EQ(listHeld(), kNewList);
      EXPECT_EQ(run->ws.fileName, "MARKS.tmf");
    } else {
      // The user gave the old list up: nothing, the old list or the file's
      // whole (a close failing after the read), never a mix.
      EXPECT_TRUE(listHeld().empty() || listHeld() == kOldList || listHeld() == kNewList);
    }
    EXPECT_EQ(disk.bytesOf(onDrive("MARKS.tmf")), bytesOfList(kNewList))
        << "opening changes no file";
    for (const std::string& name : disk.namesIn(kDrive)) {
      EXPECT_TRUE(name == "MARKS.tmf" || name == "line.dll") << "left behind: " << name;
    }
    EXPECT_EQ(disk.openHandles(), 0);
  }
};

TEST(OpenOnAFailingDisk, OfAnExistingFile) { testing::failEachCallInTurn<OpenRun>(); }

}  // namespace
}  // namespace tallimor
