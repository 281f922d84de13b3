// Spreadsheets and the command: an absent pupil's empty cell counted on
// standard error, export's decimal-comma CSV as such a spreadsheet has it,
// the files gnumeric and LibreOffice saved under English and German locales,
// and round trips through those programs' own files where they are
// installed.
#include <gtest/gtest.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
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

// The bytes of the data file the program writes for the values.
std::string dataFileOf(const std::vector<float>& values) {
  TempDir dir;
  writeProgramFile(dir.file("A.TMF"), *listOf(values));
  const testing::Bytes bytes = fileBytes(dir.file("A.TMF"));
  return {bytes.begin(), bytes.end()};
}

TEST(SpreadsheetImport, WhatBothProgramsSaveUnderEachLocale) {
  const std::string exported = kSheets + "exported/";
  const std::string marks = dataFileOf({73.5F, 61, 80.25F, 58});
  const std::string numbered = dataFileOf({73.5F, 61, 80.25F});
  const std::string column =
      "Pr\xC3\xBC"
      "fung";
  // The names of the files that are not UTF-8 come before the note.
  const std::string note = ": not UTF-8, read as Windows-1252 (Latin-1)";
  const struct {
    std::string file;
    std::vector<std::string> options;
    std::string out;  // the data file, or "" when refused
    std::string err;  // after "tallimor-tool: " and the file's path
  } cases[] = {
      {"gnumeric-en_US.UTF-8-default.csv", {}, marks, ""},
      {"gnumeric-en_US.UTF-8-semicolon.csv", {}, marks, ""},
      {"gnumeric-de_DE.UTF-8-default.csv", {}, marks, ""},
      {"gnumeric-de_DE.UTF-8-default.csv", {"--decimal-comma", "--column", column}, marks, ""},
      {"gnumeric-de_DE.UTF-8-semicolon.csv", {}, marks, ""},
      {"gnumeric-de_DE.ISO-8859-1-default.csv", {}, marks, ""},
      {"gnumeric-de_DE.ISO-8859-1-semicolon.csv", {}, marks, ""},
      {"gnumeric-de_DE.ISO-8859-1-semicolon-latin1.csv", {"--column", column}, marks, note},
      {"libreoffice-en_US.UTF-8-default.csv", {"--column", column}, marks, note},
      {"libreoffice-en_US.UTF-8-comma-utf8.csv", {}, marks, ""},
      {"libreoffice-de_DE.UTF-8-default.csv", {}, marks, note},
      {"libreoffice-de_DE.UTF-8-default.csv", {"--decimal-comma", "--column", column}, marks, note},
      {"libreoffice-de_DE.UTF-8-semicolon-utf8.csv", {}, marks, ""},
      {"libreoffice-de_DE.UTF-8-tab-utf8.csv", {}, marks, ""},
      {"libreoffice-de_DE.ISO-8859-1-default.csv", {"--column", column}, marks, note},
      // Two columns of numbers: which one is for the command line to say.
      {"gnumeric-de_DE.UTF-8-numbered.csv",
       {},
       "",
       ":2: the columns \"Nr\" and \"" + column +
           "\" both hold a number (give --column NAME or --column N for the column of the values)"},
      {"gnumeric-de_DE.UTF-8-numbered.csv", {"--column", column}, numbered, ""},
      {"libreoffice-de_DE.UTF-8-numbered.csv", {"--column", "3"}, numbered, note},
      // Export's decimal commas split by gnumeric at its comma separator.
      {"gnumeric-de_DE.UTF-8-resaved-export-semicolon.csv",
       {"--decimal-comma"},
       "",
       ":2: field 3 \"5\" stands beyond the header's 2 fields (expected at most 2 fields a "
       "line)"},
      {"gnumeric-de_DE.UTF-8-resaved-export.csv",
       {},
       "",
       ":2: the columns \"n\" and \"value,\" both hold a number (give --column NAME or --column "
       "N for the column of the values)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args{"import", exported + c.file, "-o", "-"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolResult result = runToolProcess(args);
    EXPECT_EQ(result.status, c.out.empty() ? 1 : 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err,
              c.err.empty() ? "" : "tallimor-tool: " + exported + c.file + c.err + "\n");
  }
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

// The path of a program on PATH, or "" where it is not installed.
std::string programPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const std::string directory = rest.substr(0, rest.find(':'));
    rest = rest.find(':') == std::string::npos ? "" : rest.substr(rest.find(':') + 1);
    const std::string candidate = directory + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs a program with its output thrown away; with a home, under the locale
// and with that directory as its home, so that it keeps its settings there.
// Tells whether it exited 0.
bool runQuietly(const std::vector<std::string>& args, const std::string& locale = "",
                const std::string& home = "") {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (home.empty() || (name != "LANG" && !name.starts_with("LC_") && name != "HOME" &&
                         !name.starts_with("XDG_"))) {
      env.push_back(text);
    }
  }
  if (!home.empty()) {
    for (const std::string& extra :
         {"LANG=" + locale, "LC_ALL=" + locale, "HOME=" + home,
          "XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
          "XDG_DATA_HOME=" + home + "/data"}) {
      env.push_back(extra);
    }
  }
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs ssconvert from one file into another; tells whether it succeeded.
bool convert(const std::string& program, const std::string& from, const std::string& to) {
  return runQuietly({program, from, to});
}

TEST(SpreadsheetRoundTrip, ThroughGnumericsOwnFiles) {
  const std::string ssconvert = programPath("ssconvert");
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

// The locales a round trip runs under, of those the system has: English,
// and German in UTF-8 and in Latin-1.
std::vector<std::string> roundTripLocales() {
  std::vector<std::string> present;
  for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.ISO-8859-1"}) {
    const locale_t made = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (made == static_cast<locale_t>(nullptr)) continue;
    freelocale(made);
    present.emplace_back(name);
  }
  return present;
}

// A locale of decimal points that every system has, to read the tool's CSV.
constexpr const char* kPointLocale = "C.UTF-8";

// Values whose text tests a spreadsheet's digits, and a list of them.
class ProgramRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<float> values = {72.5F,         -1,       0.1F,  3.4e38F, 1e-45F,
                                 7.038531e-26F, 16777216, -0.5F, 1234567};
    for (int i = 0; i < 200; ++i) values.push_back(static_cast<float>(i) / 7.0F);
    writeProgramFile(dir_.file("A.TMF"), *listOf(values));
    const testing::Bytes bytes = fileBytes(dir_.file("A.TMF"));
    original_.assign(bytes.begin(), bytes.end());
    for (const auto& [name, options] :
         {std::pair{"point.csv", std::vector<std::string>{"--csv"}},
          std::pair{"comma.csv", std::vector<std::string>{"--csv", "--decimal-comma"}}}) {
      std::vector<std::string> args{"export", dir_.file("A.TMF")};
      args.insert(args.end(), options.begin(), options.end());
      ASSERT_EQ(runToolProcess(args, {}, "", dir_.file(name)).status, 0);
    }
    locales_ = roundTripLocales();
    if (locales_.empty()) GTEST_SKIP() << "none of the locales en_US.UTF-8 and de_DE is made";
  }

  // Imports a CSV the program saved, with no option: the list's own bytes
  // come back, and nothing is said.
  void expectTheList(const std::string& csv) {
    const ToolResult imported = runToolProcess({"import", csv, "-o", "-"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, original_);
    EXPECT_EQ(imported.err, "");
  }

  TempDir dir_;
  std::string original_;
  std::vector<std::string> locales_;
};

TEST_F(ProgramRoundTrip, ThroughGnumericUnderEachLocale) {
  const std::string ssconvert = programPath("ssconvert");
  if (ssconvert.empty()) GTEST_SKIP() << "gnumeric's ssconvert is not installed";
  // The sheet is made where points are decimal points, then saved as CSV
  // in the form of each locale (under de_DE "72,5" in quotes).
  const std::string home = dir_.file("home");
  ASSERT_TRUE(
      runQuietly({ssconvert, dir_.file("point.csv"), dir_.file("a.gnumeric")}, kPointLocale, home));
  for (const std::string& locale : locales_) {
    SCOPED_TRACE(locale);
    const std::string back = dir_.file("gnumeric-" + locale + ".csv");
    ASSERT_TRUE(runQuietly({ssconvert, dir_.file("a.gnumeric"), back}, locale, home));
    expectTheList(back);
  }
}

TEST_F(ProgramRoundTrip, ThroughLibreOfficeUnderEachLocale) {
  const std::string soffice = programPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice's soffice is not installed";
  const auto office = [&](const std::string& locale, std::vector<std::string> args) {
    const std::string home = dir_.file("home-" + locale);
    args.insert(args.begin(),
                {soffice, "-env:UserInstallation=file://" + home + "/profile", "--headless"});
    return runQuietly(args, locale, home);
  };
  ASSERT_TRUE(office(kPointLocale, {"--convert-to", "ods", "--outdir", dir_.file("sheet"),
                                    dir_.file("point.csv")}));
  for (const std::string& locale : locales_) {
    SCOPED_TRACE(locale);
    const std::string out = dir_.file("libreoffice-" + locale);
    ASSERT_TRUE(
        office(locale, {"--convert-to", "csv", "--outdir", out, dir_.file("sheet/point.ods")}));
    expectTheList(out + "/point.csv");
  }
  // Under de_DE the tool's decimal-comma CSV goes in with semicolons, as a
  // German user opens it, and its default CSV comes back.
  if (std::find(locales_.begin(), locales_.end(), "de_DE.UTF-8") == locales_.end()) return;
  ASSERT_TRUE(office("de_DE.UTF-8", {"--infilter=CSV:59,34,76,1", "--convert-to", "ods", "--outdir",
                                     dir_.file("german"), dir_.file("comma.csv")}));
  ASSERT_TRUE(office("de_DE.UTF-8", {"--convert-to", "csv", "--outdir", dir_.file("german/back"),
                                     dir_.file("german/comma.ods")}));
  expectTheList(dir_.file("german/back/comma.csv"));
}

}  // namespace
}  // namespace tallimor
