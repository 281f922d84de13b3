// The start menu in a real terminal: how it looks, the help program that
// its key "2" runs and that hands the terminal back, and the exit that
// leaves the directory as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using StartMenuE2eTest = ProgramTest;

TEST_F(StartMenuE2eTest, IsDrawnBlackOnLightGreyOverTheTextArea) {
  startProgram();
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  std::vector<std::string> rows = terminal->rows();
  ASSERT_EQ(rows.size(), 25U) << screenText(rows);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1],
            " ------------------------------- Tallimor 1.5 ------------------------------");
  EXPECT_EQ(rows[3], " 1.Start");
  EXPECT_EQ(rows[4], " 2.Help");
  EXPECT_EQ(rows[5], " 3.Exit");
  EXPECT_EQ(rows[6], " >");
  EXPECT_EQ(rows[21], " If this is your first time to use this program , please see 'help'");
  EXPECT_EQ(terminal->format("#{cursor_y}"), "7") << "the cursor waits at the start of row 8";

  // Every cell of the text area, blanks too, is black on light grey; row 25
  // lies outside it and is never written.
  PaneCells cells = terminal->cells();
  ASSERT_EQ(cells.size(), 25U);
  int wrong = 0;
  for (std::size_t r = 0; r < 24; ++r) {
    ASSERT_EQ(cells[r].size(), 80U) << "row " << r + 1;
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      const PaneCell& cell = cells[r][c];
      if ((!isShade(cell.fg, Shade::Black) || !isShade(cell.bg, Shade::LightGrey)) &&
          ++wrong <= 3) {
        ADD_FAILURE() << "row " << r + 1 << " column " << c + 1 << " has colours " << cell.fg
                      << " on " << cell.bg;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(StartMenuE2eTest, HelpKeyRunsTheHelpProgramAndComesBackToAFreshMenu) {
  startProgram();
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  terminal->type("2");
  ASSERT_TRUE(terminal->waitForText("Tallimor 1.5 Help"));
  ASSERT_TRUE(terminal->waitForText(" Page 1 of "));
  EXPECT_FALSE(showsText(terminal->rows(), " 3.Exit")) << "the help page covers the menu";

  terminal->press({"Escape"});
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  std::vector<std::string> rows = terminal->rows();
  EXPECT_FALSE(showsText(rows, "Tallimor 1.5 Help")) << screenText(rows);
  EXPECT_FALSE(showsText(rows, " Page 1 of ")) << screenText(rows);
  EXPECT_EQ(rows[1],
            " ------------------------------- Tallimor 1.5 ------------------------------");
  EXPECT_FALSE(showsText(rows, kEndedMark)) << screenText(rows);

  // The menu still answers: "1" goes on to the main screen.
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
}

// The names in a directory.
std::set<std::string> namesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_F(StartMenuE2eTest, ExitLeavesTheDirectoryUntouched) {
  startProgram();
  ASSERT_TRUE(terminal->waitForText(" 3.Exit"));
  const std::string directory = terminal->directory();
  const std::set<std::string> names = namesIn(directory);
  EXPECT_EQ(names, std::set<std::string>{"run.sh"}) << "the start menu has made no file";
  const auto changed = std::filesystem::last_write_time(directory);
  terminal->type("3");
  ASSERT_TRUE(terminal->waitForText(kEndedMark + " status 0, settings kept yes", 20000));
  EXPECT_EQ(namesIn(directory), names);
  EXPECT_EQ(std::filesystem::last_write_time(directory), changed) << "no file made and removed";
}

}  // namespace
}  // namespace tallimor::e2e
