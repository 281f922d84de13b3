// Keys typed ahead leave the very screen, files and beeps that the same keys
// typed one by one leave: in a burst only the frames in between are left
// out. Each case walks from the main screen into one screen with prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "edit/edit_menu.h"
#include "file_screens/file_screens.h"
#include "stats/sum_up.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "view/data_scanning.h"
#include "view/printing_menu.h"

namespace tallimor {
namespace {

// Four values on the main screen, so every edit screen has a list.
const std::string kList = "40\r10\r30\r20\r";

struct Outcome {
  TextScreen screen;
  std::map<std::string, std::string> files;  // name and bytes
  int beeps = 0;
  std::size_t frames = 0;
  std::size_t tunes = 0;
  std::vector<std::string> frameTexts;  // of every frame shown
};

// The files the run left in its directory, with their bytes.
std::map<std::string, std::string> filesIn(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

// The cells (characters and colours) that differ, and the cursor if it
// does, as "row,column" items.
std::string differences(const TextScreen& a, const TextScreen& b) {
  std::string found;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!(a.cell(row, column) == b.cell(row, column))) {
        found += std::to_string(row) + "," + std::to_string(column) + " ";
      }
    }
  }
  if (a.row() != b.row() || a.column() != b.column()) found += "cursor";
  return found;
}

// Runs the main loop with every screen on the keys until they run out.
Outcome runKeys(const std::string& keys, bool typedAhead) {
  testing::TempDir directory;
  ProgramRun run({"/opt/tallimor", directory.path()});
  run.screens.editMenu = editMenu;
  run.screens.dataScanning = dataScanning;
  run.screens.sumUpInteractive = [](Console& c, Workspace& w) { sumUp(c, w, 0); };
  run.screens.openFile = openFile;
  run.screens.saveFile = saveFile;
  run.screens.printingMenu = printingMenu;
  run.device.keysTypedAhead = typedAhead;
  run.device.type(keys);
  run.mainLoop();
  std::vector<std::string> texts;
  for (const TextScreen& frame : run.device.frames) texts.push_back(screenText(frame));
  return {run.device.lastFrame(),   filesIn(directory.path()), run.device.beeps,
          run.device.frames.size(), run.device.tunes.size(),   texts};
}

struct Case {
  const char* screen;
  std::string keys;
  const char* reached;  // a text of the screen the keys walk into
};

TEST(TypedAhead, LeavesTheScreenFilesAndBeepsOfKeysTypedOneByOne) {
  const std::string tooLong(258, '7');
  const std::vector<Case> cases = {
      {"main screen", kList + "abc\r" + tooLong + "\r" + "5", " Over flow ! Data is error"},
      {"file menu", kList + "file\r", " Press number to choose."},
      {"edit menu", kList + "edit\r9", " Input number to choose."},
      {"amend", kList + "edit\r1c\r2\r3\r25\r35\r", " Change ready."},
      {"arrange", kList + "edit\r2a\r<\r", "   Ready !!!"},
      {"delete", kList + "edit\r3c\r1\r2\ryes\r", " Be deleted ."},
      {"insert", kList + "edit\r41\r2\r2\r7\r8\r", " Ready!"},
      {"save", kList + "file\r3\rCLASS\r", " Save ready ."},
      {"save over a file", kList + "file\r3\rCLASS\rfile\r3\rCLASS\ry\r", " Save ready ."},
      {"open", kList + "file\r3\rCLASS\rfile\r1nfile\r2n\rclass\r", " Loading ready ."},
      {"scanning from and to", kList + "scan\rs2\r3\r", " The  End"},
      {"sum-up settings", kList + "start\rset\r1\ron\r2\r35\r15\r", " Setting is ready."},
      {"sum-up results", kList + "start\rready\r", " Data : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const Outcome oneByOne = runKeys(c.keys, false);
    const Outcome burst = runKeys(c.keys, true);
    EXPECT_TRUE(std::any_of(
        oneByOne.frameTexts.begin(), oneByOne.frameTexts.end(),
        [&](const std::string& text) { return text.find(c.reached) != std::string::npos; }))
        << screenText(oneByOne.screen);
    EXPECT_EQ(screenText(burst.screen), screenText(oneByOne.screen));
    EXPECT_EQ(differences(burst.screen, oneByOne.screen), "") << "colours and cursor as well";
    EXPECT_EQ(burst.files, oneByOne.files);
    EXPECT_EQ(burst.beeps, oneByOne.beeps);
    EXPECT_EQ(burst.tunes, oneByOne.tunes);
    EXPECT_LT(burst.frames, oneByOne.frames) << "the frames in between are left out";
  }
}

TEST(TypedAhead, EveryRefusedKeyBeepsInAFrameLeftOut) {
  const std::string tooLong(260, '7');
  const Outcome burst = runKeys(tooLong, true);
  EXPECT_EQ(burst.beeps, 5);
  EXPECT_EQ(burst.frames, 1U) << "only the frame the keys leave";
}

}  // namespace
}  // namespace tallimor
