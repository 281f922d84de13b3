// Spreadsheets and the command: an absent pupil's empty cell counted on
// standard error, export's decimal-comma CSV as such a spreadsheet has it,
// and round trips through a spreadsheet program's own files where gnumeric's
// ssconvert is installed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool_fixtures.h"
#include "tool_process.h"

namespace tallimor {
namespace {

using testing::fileBytes;
using testing::listOf;
using testing::runToolProcess;
using testing::TempDir;
using testing::ToolResult;
using testing::writeProgramFile;

const std::string kSheets = TALLIMOR_TEST_DATA "/spreadsheets/";

TEST(SpreadsheetImport, EmptyCellsAreRefusedOrLeftOutAndCounted) {
  TempDir dir;
  const std::string absent = kSheets + "excel-de-absent.csv";
  const ToolResult refused = runToolProcess({"import", absent, "-o", dir.file("A.TMF")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(absent + ":3: field 2 is empty ("), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("A.TMF")));

  const ToolResult taken =
      runToolProcess({"import", "--skip-empty", absent, "-o", dir.file("A.TMF")});
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_EQ(taken.err,
            "tallimor-tool: " + absent + ": 1 line of an empty cell left out (line 3)\n");
  writeProgramFile(dir.file("EXPECTED.TMF"), *listOf({72.5F, 91, 58.75F}));
  EXPECT_EQ(fileBytes(dir.file("A.TMF")), fileBytes(dir.file("EXPECTED.TMF")));

  // Many lines are counted, the first ten named.
  std::string sheet = "Name;Mark\n";
  for (int i = 0; i < 12; ++i) sheet += "P" + std::to_string(i) + ";\nQ;1\n";
  const std::string many = dir.file("many.csv");
  testing::writeBytes(many, testing::Bytes(sheet.begin(), sheet.end()));
  const ToolResult counted = runToolProcess({"import", "--skip-empty", many, "-o", "-"});
  ASSERT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(counted.err, "tallimor-tool: " + many +
                             ": 12 lines of an empty cell left out (line 2, 4, 6, 8, 10, 12, 14, "
                             "16, 18, 20, ...)\n");
}

TEST(SpreadsheetExport, DecimalCommasGoWithSemicolonsAndThePosition) {
  TempDir dir;
  writeProgramFile(dir.file("A.TMF"), *listOf({72.5F, -1, 1e-7F, 80}));
  const ToolResult csv = runToolProcess({"export", "--csv", "--decimal-comma", dir.file("A.TMF")});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, "n;value\n1;72,5\n2;-1\n3;1e-07\n4;80\n");
  const ToolResult text = runToolProcess({"export", "--decimal-comma", dir.file("A.TMF")});
  EXPECT_EQ(text.out, "72,5\n-1\n1e-07\n80\n");
  EXPECT_EQ(runToolProcess({"show", "--decimal-comma", dir.file("A.TMF")}).status, 2);
}

// The path of ssconvert, or "" where it is not installed.
std::string ssconvertPath() {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const std::string directory = rest.substr(0, rest.find(':'));
    rest = rest.find(':') == std::string::npos ? "" : rest.substr(rest.find(':') + 1);
    const std::string candidate = directory + "/ssconvert";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs ssconvert from one file into another; tells whether it succeeded.
bool convert(const std::string& program, const std::string& from, const std::string& to) {
  std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(from.c_str()),
                          const_cast<char*>(to.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SpreadsheetRoundTrip, ThroughGnumericsOwnFiles) {
  const std::string ssconvert = ssconvertPath();
  if (ssconvert.empty()) GTEST_SKIP() << "gnumeric's ssconvert is not installed";
  TempDir dir;
  std::vector<float> values = {72.5F, -1, 0.1F, 3.4e38F, 1e-45F, 7.038531e-26F, 16777216, -0.5F};
  for (int i = 0; i < 200; ++i) values.push_back(static_cast<float>(i) / 7.0F);
  writeProgramFile(dir.file("A.TMF"), *listOf(values));
  const ToolResult exported =
      runToolProcess({"export", "--csv", dir.file("A.TMF")}, {}, "", dir.file("a.csv"));
  ASSERT_EQ(exported.status, 0) << exported.err;
  for (const char* sheet : {"a.xlsx", "a.ods", "a.gnumeric"}) {
    SCOPED_TRACE(sheet);
    ASSERT_TRUE(convert(ssconvert, dir.file("a.csv"), dir.file(sheet)));
    ASSERT_TRUE(convert(ssconvert, dir.file(sheet), dir.file("back.csv")));
    const ToolResult imported = runToolProcess({"import", dir.file("back.csv"), "-o", "-"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const testing::Bytes original = fileBytes(dir.file("A.TMF"));
    EXPECT_EQ(imported.out, std::string(original.begin(), original.end()));
    // The sheets' own CSV of the fixtures reads as the fixtures do.
  }
  for (const char* fixture : {"gnumeric.csv", "excel-us.csv", "libreoffice-tab.tsv"}) {
    SCOPED_TRACE(fixture);
    ASSERT_TRUE(convert(ssconvert, kSheets + fixture, dir.file("f.xlsx")));
    ASSERT_TRUE(convert(ssconvert, dir.file("f.xlsx"), dir.file("f.csv")));
    EXPECT_EQ(runToolProcess({"import", dir.file("f.csv"), "-o", "-"}).out,
              runToolProcess({"import", kSheets + fixture, "-o", "-"}).out);
  }
}

}  // namespace
}  // namespace tallimor
