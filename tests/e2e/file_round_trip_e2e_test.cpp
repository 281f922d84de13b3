// A list saved to a data file and opened again in the real program, in the
// directory it was started in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/program_fixture.h"

namespace tallimor::e2e {
namespace {

using FileRoundTripE2eTest = ProgramTest;

TEST_F(FileRoundTripE2eTest, SaveNewAndOpenBringTheListBack) {
  // It waits for a line a pause shows: a quarter of the program's timings keeps it
  // there long enough for every poll of a loaded machine.
  terminal->setTimeScale("0.25");
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  for (const char* value : {"12.5", "-3", "1e5"}) enterLine(value);
  ASSERT_TRUE(terminal->waitForRow(7, " 3  :  100000"));

  // Save under the name marks, with an empty path: the start directory.
  ASSERT_NO_FATAL_FAILURE(saveInStartDirectory("marks"));
  ASSERT_TRUE(terminal->waitForRow(3,
                                   " Tallimor: the marks of a class, kept, summed up and printed  "
                                   "|| MARKS.tmf"));
  const std::filesystem::path saved = std::filesystem::path(terminal->directory()) / "MARKS.tmf";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(std::filesystem::file_size(saved), 5U * 128 + 2) << "three values, no result";

  // New empties the list.
  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("1");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  ASSERT_TRUE(terminal->waitForRow(3,
                                   " Tallimor: the marks of a class, kept, summed up and printed  "
                                   "|| No name"));
  EXPECT_EQ(terminal->rows()[4], "");

  // Open finds the file whatever the case of the name typed.
  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("2");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  ASSERT_TRUE(terminal->waitForText(" File Path: ?"));
  enterLine("");
  ASSERT_TRUE(terminal->waitForText("MARKS.tmf")) << "the listing shows the file";
  enterLine("Marks");
  ASSERT_TRUE(terminal->waitForText(" Loading ready ."));
  ASSERT_TRUE(terminal->waitForRow(7, " 3  :  100000"));
  std::vector<std::string> rows = terminal->rows();
  EXPECT_EQ(rows[4], " 1  :  12.5");
  EXPECT_EQ(rows[5], " 2  : -3");
  EXPECT_EQ(rows[2].substr(65), "MARKS.tmf");
}

// A name with a letter of the screen's code page: saved in capitals, and
// opened again when typed in small letters.
TEST_F(FileRoundTripE2eTest, ANameWithAnAccentedLetterIsFoundWithoutRegardToCase) {
  terminal->setTimeScale("0.25");
  startProgram();
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  enterLine("7.5");
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  7.5"));
  ASSERT_NO_FATAL_FAILURE(saveInStartDirectory("KLASSE \xC3\x9C"));  // Ü
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(terminal->directory()) /
                                      "KLASSE \xC3\x9C.tmf"));

  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("1");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  ASSERT_TRUE(terminal->waitForRow(3,
                                   " Tallimor: the marks of a class, kept, summed up and printed  "
                                   "|| No name"));

  enterLine("file");
  ASSERT_TRUE(terminal->waitForText(" 7. Exit The Program"));
  terminal->type("2");
  ASSERT_TRUE(terminal->waitForText(" Save it now? Y/N/C(cancel)"));
  terminal->type("n");
  ASSERT_TRUE(terminal->waitForText(" File Path: ?"));
  enterLine("");
  ASSERT_TRUE(terminal->waitForText(" File name: ?"));
  enterLine("klasse \xC3\xBC");  // ü
  ASSERT_TRUE(terminal->waitForText(" Loading ready ."));
  ASSERT_TRUE(terminal->waitForRow(5, " 1  :  7.5"));
  EXPECT_EQ(terminal->rows()[2].substr(65), "KLASSE \xC3\x9C.tmf");
}

}  // namespace
}  // namespace tallimor::e2e
