// The statistics settings changed on a disk that fails any call and loses
// its power at any change: "line.dll" then holds the old settings or the new
// ones, never a new divide count with the old thresholds; settings told
// written outlast the power, also where the directory takes no new file and
// the file is written in place.
#include "files/settings_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "durability/durability_run.h"

namespace tallimor {
namespace {

using testing::kDrive;
using testing::onDrive;
using testing::SimulatedDisk;

// The settings as a reader of the file finds them.
struct Settings {
  std::vector<float> thresholds;  // 1 to the divide count
  bool autoStatistics = false;
  bool operator==(const Settings&) const = default;
  friend void PrintTo(const Settings& s, std::ostream* out) {
    *out << ::testing::PrintToString(s.thresholds)
         << (s.autoStatistics ? ", auto on" : ", auto off");
  }
};

const Settings kOld{{90, 80, 70, 60, 50}, true};

Settings settingsIn(const std::string& path) {
  const DivideSettings read = readDivideSettings(path);
  return {{read.divideThresholds.begin() + 1, read.divideThresholds.begin() + 1 + read.divideCount},
          read.autoStatisticsOn()};
}

void writeSettings(const std::string& path, const Settings& settings) {
  DivideThresholds thresholds{};
  std::copy(settings.thresholds.begin(), settings.thresholds.end(), thresholds.begin() + 1);
  writeDivides(path, static_cast<int>(settings.thresholds.size()), thresholds);
  writeAutoStatistics(path, settings.autoStatistics);
}

enum class Change { FewerDivides, AutoStatisticsOff };

// The settings screen's write of fewer divides, or of auto statistics off,
// over a file holding five divides and auto statistics on; in a directory
// that takes new files, or in one that does not.
template <Change change, bool namesFixed>
struct SettingsRun {
  SettingsRun() {
    disk.makeDirectory(kDrive);
    writeSettings(path, kOld);
    disk.flushEverything();
    if (namesFixed) disk.fixNamesIn(kDrive);
  }
  void act() {
    try {
      if (change == Change::FewerDivides) {
        writeDivides(path, 3, {0, 9, 8, 7});
      } else {
        writeAutoStatistics(path, false);
      }
      // Told written only while the program still runs.
      written = !disk.powerCut();
    } catch (const Failure&) {
      // Told to the trap in force; the file is looked at below.
    }
  }
  Settings wanted() const {
    return change == Change::FewerDivides ? Settings{{9, 8, 7}, true}
                                          : Settings{kOld.thresholds, false};
  }
  bool oldOrNew() const {
    const Settings now = settingsIn(path);
    return now == kOld || now == wanted();
  }
  void check(int error) {
    EXPECT_TRUE(written || (error != 0 && error != EINTR)) << "an interrupted call is made again";
    if (written) {
      EXPECT_EQ(settingsIn(path), wanted());
    } else {
      EXPECT_TRUE(oldOrNew()) << "a failed write leaves the old settings or the new ones";
    }
    EXPECT_EQ(disk.namesIn(kDrive), std::vector<std::string>{"line.dll"}) << "nothing left behind";
    EXPECT_EQ(disk.openHandles(), 0);
  }
  void checkAfterPowerLoss() {
    if (written) {
      EXPECT_EQ(settingsIn(path), wanted()) << "settings told written outlast the power";
    } else if (!namesFixed) {
      // Written in place, a file cut off while it is written may be torn.
      EXPECT_TRUE(oldOrNew()) << "the old settings or the new ones, never a mix";
    }
  }

  SimulatedDisk disk;
  const std::string path = onDrive("line.dll");
  bool written = false;
};

TEST(SettingsOnAFailingDisk, FewerDivides) {
  testing::failEachCallInTurn<SettingsRun<Change::FewerDivides, false>>();
}
TEST(SettingsOnAFailingDisk, AutoStatisticsOff) {
  testing::failEachCallInTurn<SettingsRun<Change::AutoStatisticsOff, false>>();
}
TEST(SettingsOnAFailingDisk, InPlaceWhereTheDirectoryTakesNoNewFile) {
  testing::failEachCallInTurn<SettingsRun<Change::FewerDivides, true>>();
}
TEST(SettingsThroughAPowerLoss, FewerDivides) {
  testing::cutPowerAtEachChange<SettingsRun<Change::FewerDivides, false>>();
}
TEST(SettingsThroughAPowerLoss, AutoStatisticsOff) {
  testing::cutPowerAtEachChange<SettingsRun<Change::AutoStatisticsOff, false>>();
}
TEST(SettingsThroughAPowerLoss, InPlaceWhereTheDirectoryTakesNoNewFile) {
  testing::cutPowerAtEachChange<SettingsRun<Change::FewerDivides, true>>();
}

}  // namespace
}  // namespace tallimor
