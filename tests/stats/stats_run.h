// A run of the statistics screens on the script device, with the settings
// file in a fresh temporary directory that plays the current drive, and a
// crash trap that only records the codes it is handed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/failure.h"
#include "files/record_file.h"
#include "files/settings_file.h"
#include "support/script_device.h"
#include "support/temp_dir.h"
#include "workspace/main_loop.h"
#include "workspace/workspace.h"

namespace tallimor {

struct StatsRun {
  StatsRun() {
    initialiseWorkspace(ws);
    ws.fileName = "No name";
    screens.crashTrap = [this](Console&, Workspace& trapped, const Failure& failure) {
      crashes.push_back({failure.code, trapped.trapInForce});
    };
  }

  // Runs a screen under the failure handling of the main loop; true when it
  // returned by itself, false when the keys ran out first.
  bool run(const Screen& screen) {
    try {
      runTrapped(console, ws, screens, [&] { screen(console, ws); });
      return true;
    } catch (const InputExhausted&) {
      return false;
    }
  }

  // The list of values 1 to n.
  void setList(const std::vector<float>& values) {
    ws.dataCount = static_cast<std::int16_t>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) ws.DataList[i + 1] = values[i];
  }

  // Writes divides into the settings file as the settings screen would.
  void storeDivides(const std::vector<float>& thresholds) {
    DivideThresholds stored{};
    for (std::size_t i = 0; i < thresholds.size(); ++i) stored[i + 1] = thresholds[i];
    writeDivides(settingsPath(), static_cast<int>(thresholds.size()), stored);
  }

  // Stores a raw single into a record, as another tool might.
  void storeRecord(int record, float value) {
    RandomAccessFile file(settingsPath(), kSettingsRecordLength, RecordAccess::Write);
    file.writeSingle(record, value);
  }

  std::string settingsPath() const { return dir.file("line.dll"); }
  testing::Bytes settingsBytes() const { return testing::fileBytes(settingsPath()); }

  // The single stored at the start of a record of the settings file, read
  // from its bytes.
  float recordValue(int record) const {
    const testing::Bytes bytes = settingsBytes();
    const std::size_t offset = static_cast<std::size_t>(record - 1) * kSettingsRecordLength;
    float value = 0;
    EXPECT_GE(bytes.size(), offset + 4) << "record " << record << " missing";
    if (bytes.size() >= offset + 4) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }

  // Row n of the screen as the run left it, trailing blanks dropped.
  std::string row(int n) const { return rowText(console.screen(), n); }

  struct Crash {
    int code;
    Trap trap;
  };

  testing::TempDir dir;
  ScriptDevice device;
  Console console{device, ShellSetup{"/opt/tallimor", dir.path()}};
  std::unique_ptr<Workspace> workspace = std::make_unique<Workspace>();
  Workspace& ws = *workspace;
  MainLoopScreens screens;
  std::vector<Crash> crashes;
};

}  // namespace tallimor
