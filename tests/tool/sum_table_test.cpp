// Several files at once: every row of the table against sum run on that
// file alone, the row for all values against sum of them in one file, the
// CSV form, and files that cannot be read.
#include "tool/sum_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/non_regular_files.h"
#include "support/temp_dir.h"
#include "tool/list_summary.h"
#include "tool/terminal_text.h"
#include "tool_fixtures.h"
#include "tool_process.h"

namespace tallimor {
namespace {

using testing::listOf;
using testing::runToolProcess;
using testing::TempDir;
using testing::writeProgramFile;

const std::string kDivides = "--divides=90,80,60";

// The figure after a label in sum's output ("Average" -> "75.65"), band
// lines by their bounds; the number form's blank taken off.
std::map<std::string, std::string> sumFigures(const std::string& out) {
  std::map<std::string, std::string> figures;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    std::vector<std::string> all;
    while (words >> word) all.push_back(word);
    if (all.size() < 2) continue;
    if (line.starts_with("  ")) {
      // A band line: its bounds, its bar, its count and its share.
      const std::string bounds = line.substr(2, line.find("  ", 2) - 2);
      figures[bounds] = all[all.size() - 2];
    } else {
      figures[line.substr(0, 31).substr(0, line.find_last_not_of(' ', 30) + 1)] = all.back();
    }
  }
  return figures;
}

// The table's rows as cells split at two or more blanks.
std::vector<std::vector<std::string>> tableRows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t gap = line.find("  ", at);
      cells.push_back(line.substr(at, gap - at));
      if (gap == std::string::npos) break;
      at = line.find_first_not_of(' ', gap);
    }
    rows.push_back(cells);
  }
  return rows;
}

class SumTable : public ::testing::Test {
 protected:
  void SetUp() override {
    writeProgramFile(a, *listOf({92, 78.5F, 64, 85, 71, 80, 60}));
    writeProgramFile(b, *listOf({55, 90, 99.5F, 42}));
    writeProgramFile(empty, *listOf({}));
    writeProgramFile(all, *listOf({92, 78.5F, 64, 85, 71, 80, 60, 55, 90, 99.5F, 42}));
  }
  TempDir dir;
  const std::string a = dir.file("A.TMF");
  const std::string b = dir.file("B.TMF");
  const std::string empty = dir.file("EMPTY.TMF");
  const std::string all = dir.file("ALL.TMF");
};

TEST_F(SumTable, EachRowIsWhatSumSaysOfThatFileAlone) {
  const testing::ToolResult table = runToolProcess({"sum", a, b, all, kDivides});
  ASSERT_EQ(table.status, 0) << table.err;
  const auto rows = tableRows(table.out);
  ASSERT_EQ(rows.size(), 5U) << table.out;  // header, three files, all values
  const std::vector<std::string>& header = rows[0];
  const std::vector<std::string> expectedHeader = {"File",
                                                   "Values",
                                                   "Average",
                                                   "Median",
                                                   "Minimum",
                                                   "Maximum",
                                                   "Std. deviation (population)",
                                                   ">= 90",
                                                   ">= 80, < 90",
                                                   ">= 60, < 80",
                                                   "< 60"};
  EXPECT_EQ(header, expectedHeader);
  const std::map<std::string, std::string> sumLabel = {
      {"Values", "Values"},   {"Average", "Average"},
      {"Median", "Median"},   {"Minimum", "Minimum"},
      {"Maximum", "Maximum"}, {"Std. deviation (population)", "Standard deviation (population)"}};
  for (std::size_t r = 1; r <= 3; ++r) {
    const std::string& file = rows[r][0];
    SCOPED_TRACE(file);
    const testing::ToolResult alone = runToolProcess({"sum", file, kDivides});
    ASSERT_EQ(alone.status, 0);
    std::map<std::string, std::string> figures = sumFigures(alone.out);
    ASSERT_EQ(rows[r].size(), header.size());
    for (std::size_t c = 1; c < header.size(); ++c) {
      const auto label = sumLabel.find(header[c]);
      EXPECT_EQ(rows[r][c], figures[label == sumLabel.end() ? header[c] : label->second])
          << header[c];
    }
  }
  // All values together are the third file, which holds them all.
  std::vector<std::string> together = rows[4];
  std::vector<std::string> allRow = rows[3];
  EXPECT_EQ(together[0], "(all)");
  together.erase(together.begin());
  allRow.erase(allRow.begin());
  // Twice over: the row for a, b and all holds each value twice, so only
  // the counts double while every figure stays.
  EXPECT_EQ(together[0], "22");
  EXPECT_EQ(std::vector<std::string>(together.begin() + 1, together.begin() + 6),
            std::vector<std::string>(allRow.begin() + 1, allRow.begin() + 6));
  EXPECT_EQ(together[6], std::to_string(2 * std::stoi(allRow[6])));
}

TEST_F(SumTable, CsvHoldsTheSameRowsWithQuotedBandsAndEmptyFieldsForAnEmptyList) {
  const testing::ToolResult csv = runToolProcess({"sum", "--csv", a, empty, kDivides});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string header;
  std::string first;
  std::string none;
  std::string together;
  std::getline(lines, header);
  std::getline(lines, first);
  std::getline(lines, none);
  std::getline(lines, together);
  EXPECT_EQ(header,
            "File,Values,Average,Median,Minimum,Maximum,Std. deviation (population),>= 90,\">= 80, "
            "< 90\","
            "\">= 60, < 80\",< 60");
  EXPECT_TRUE(first.starts_with(a + ",7,")) << first;
  EXPECT_TRUE(first.ends_with(",1,2,4,0")) << first;
  EXPECT_EQ(none, empty + ",0,,,,,,0,0,0,0");
  EXPECT_TRUE(together.starts_with("(all),7,")) << together;

  // One file with --csv is a table too.
  const testing::ToolResult one = runToolProcess({"sum", "--csv", a});
  ASSERT_EQ(one.status, 0);
  EXPECT_TRUE(one.out.starts_with(
      "File,Values,Average,Median,Minimum,Maximum,Std. deviation (population)\n"))
      << one.out;
}

TEST_F(SumTable, AFileThatCannotBeReadIsNamedAndTheOthersStillSummed) {
  const std::string missing = dir.file("GONE.TMF");
  // A directory without data files gives none.
  const std::string noData = dir.file("none");
  std::filesystem::create_directory(noData);
  const testing::ToolResult run = runToolProcess({"sum", a, missing, noData, b});
  EXPECT_EQ(run.status, 1);
  const auto rows = tableRows(run.out);
  ASSERT_EQ(rows.size(), 4U) << run.out;
  EXPECT_EQ(rows[1][0], a);
  EXPECT_EQ(rows[2][0], b);
  EXPECT_EQ(rows[3][1], "11");
  EXPECT_NE(run.err.find(missing + ": cannot open"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(noData + ": no data file (a name ending in .TMF, in any case) in it"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.err.ends_with("\ntallimor-tool: 2 data files read, 2 not\n")) << run.err;

  // A file whose sum leaves the single range is named too; files that only
  // together leave it still give the row for all values its average, which
  // is summed in double.
  const std::string huge = dir.file("HUGE.TMF");
  const std::string big1 = dir.file("BIG1.TMF");
  const std::string big2 = dir.file("BIG2.TMF");
  writeProgramFile(huge, *listOf({3e38F, 3e38F}));
  writeProgramFile(big1, *listOf({3e38F}));
  writeProgramFile(big2, *listOf({3e38F}));
  const testing::ToolResult overflow = runToolProcess({"sum", huge, big1, big2});
  EXPECT_EQ(overflow.status, 1);
  EXPECT_EQ(overflow.err, "tallimor-tool: " + huge +
                              ": the sum of the values leaves the single-precision range\n"
                              "tallimor-tool: 2 data files read, 1 not\n");
  const auto overflowRows = tableRows(overflow.out);
  ASSERT_EQ(overflowRows.size(), 4U) << overflow.out;
  EXPECT_EQ(overflowRows[3],
            (std::vector<std::string>{"(all)", "2", "3E+38", "3E+38", "3E+38", "3E+38", "0"}));

  const testing::ToolResult none = runToolProcess({"sum", missing, dir.file("NONE.TMF")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
}

TEST_F(SumTable, ADirectoryIsEveryDataFileInItWhateverTheCaseOfItsName) {
  // The program saves "CLASS4A.tmf"; other tools write other cases.
  const std::string classes = dir.file("classes");
  std::filesystem::create_directory(classes);
  writeProgramFile(classes + "/class4b.TMF", *listOf({55, 90, 99.5F, 42}));
  writeProgramFile(classes + "/CLASS4A.tmf", *listOf({92, 78.5F, 64, 85, 71, 80, 60}));
  writeProgramFile(classes + "/Class4C.Tmf", *listOf({}));
  testing::writeBytes(classes + "/notes.txt", {'x'});
  testing::writeBytes(classes + "/.tmf", {'x'});

  for (const std::string& operand : {classes, classes + "/"}) {
    SCOPED_TRACE(operand);
    const testing::ToolResult run = runToolProcess({"sum", operand, kDivides});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "tallimor-tool: 3 data files read\n");
    const auto rows = tableRows(run.out);
    ASSERT_EQ(rows.size(), 5U) << run.out;
    // In the order of the names, whatever their case.
    EXPECT_EQ(rows[1][0], classes + "/CLASS4A.tmf");
    EXPECT_EQ(rows[2][0], classes + "/class4b.TMF");
    EXPECT_EQ(rows[3][0], classes + "/Class4C.Tmf");
    EXPECT_EQ(rows[4][1], "11");
  }
  // Beside files, and as CSV; the same rows as the files named one by one.
  const testing::ToolResult mixed = runToolProcess({"sum", "--csv", a, classes});
  const testing::ToolResult named =
      runToolProcess({"sum", "--csv", a, classes + "/CLASS4A.tmf", classes + "/class4b.TMF",
                      classes + "/Class4C.Tmf"});
  EXPECT_EQ(mixed.out, named.out);
  EXPECT_EQ(mixed.err, "tallimor-tool: 4 data files read\n");
  // A single named file is the sum-up, as ever, without the count.
  EXPECT_EQ(runToolProcess({"sum", a}).err, "");
}

TEST_F(SumTable, EntriesThatAreNoDataFileAreNamedWithWhyAndEmergencyFilesInOneLine) {
  const std::string classes = dir.file("classes");
  std::filesystem::create_directory(classes);
  writeProgramFile(classes + "/CLASS4A.TMF", *listOf({92, 78.5F, 64}));
  std::filesystem::create_directory(classes + "/OLD.TMF");
  ASSERT_TRUE(testing::makeSpecialFile(classes + "/FIFO.TMF", S_IFIFO));
  std::filesystem::create_symlink(classes + "/GONE.TMF", classes + "/LOST.tmf");
  const bool deviceMade = testing::makeSpecialFile(dir.file("null"), S_IFCHR);
  if (deviceMade) std::filesystem::create_symlink(dir.file("null"), classes + "/NULL.TMF");
  // What the program's emergency save leaves: copies of a list, not classes.
  writeProgramFile(classes + "/TMir 1.TMF", *listOf({92, 78.5F, 64}));
  writeProgramFile(classes + "/TMir 2.TMF", *listOf({92, 78.5F, 64}));

  const testing::ToolResult run = runToolProcess({"sum", classes});
  EXPECT_EQ(run.status, 1);
  const std::string left = "tallimor-tool: " + classes + "/";
  EXPECT_EQ(
      run.err,
      left + "FIFO.TMF: left out: it is a FIFO\n" + left +
          "LOST.tmf: left out: it is a link to nothing that exists\n" +
          (deviceMade ? left + "NULL.TMF: left out: it is a link to a device\n" : std::string()) +
          left + "OLD.TMF: left out: it is a directory\n" + "tallimor-tool: " + classes +
          ": 2 emergency files left out (TMir 1.TMF, TMir 2.TMF): copies of a "
          "list saved after a crash, not classes; name one to read it\n" +
          "tallimor-tool: 1 data file read, " + (deviceMade ? "4" : "3") + " not\n");
  const auto rows = tableRows(run.out);
  ASSERT_EQ(rows.size(), 3U) << run.out;
  EXPECT_EQ(rows[1][0], classes + "/CLASS4A.TMF");
  EXPECT_EQ(rows[2][1], "3");

  // Named, an emergency file is read like any data file.
  const testing::ToolResult named = runToolProcess({"sum", classes + "/TMir 1.TMF"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err, "");
  EXPECT_NE(named.out.find("Values                          3\n"), std::string::npos) << named.out;

  // A directory of emergency files alone holds no class.
  const std::string saved = dir.file("saved");
  std::filesystem::create_directory(saved);
  writeProgramFile(saved + "/TMir 1.TMF", *listOf({1}));
  const testing::ToolResult none = runToolProcess({"sum", saved});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "tallimor-tool: " + saved +
                          ": no data file (a name ending in .TMF, in any case) in it\n"
                          "tallimor-tool: " +
                          saved +
                          ": an emergency file left out (TMir 1.TMF): a copy of a list saved "
                          "after a crash, not a class; name it to read it\n"
                          "tallimor-tool: 0 data files read, 1 not\n");
}

// Tells whether the text holds a control character other than a line end,
// in C0, DEL, or C1 as a byte or in UTF-8.
bool holdsControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
      if (byte >= 0x80 && i > 0 && static_cast<unsigned char>(text[i - 1]) != 0xC2) continue;
      return true;
    }
  }
  return false;
}

TEST_F(SumTable, NamesAreAlignedByTheColumnsTheyTakeAndShowNoControlCharacter) {
  const std::string classes = dir.file("classes");
  std::filesystem::create_directory(classes);
  const std::vector<std::string> names = {
      "A.TMF",         "KLASSE \xC3\x9C.tmf", "\xE7\x8F\xAD.TMF", "RED\x1B[31m.TMF",
      "NEW\nLINE.TMF", "CSI\xC2\x9B[2J.TMF",  "LATIN\xDC.TMF"};
  for (const std::string& name : names) writeProgramFile(classes + "/" + name, *listOf({50, 60}));
  testing::writeBytes(classes + "/BAD\x1B]0;title\x07.TMF", {'x'});  // no data file

  const testing::ToolResult run = runToolProcess({"sum", classes, kDivides});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(holdsControl(run.out)) << run.out;
  EXPECT_FALSE(holdsControl(run.err)) << run.err;
  EXPECT_NE(run.err.find(classes + "/BAD?]0;title?.TMF: not a data file"), std::string::npos)
      << run.err;
  // Every line of the table as wide as the header, on the terminal.
  std::istringstream lines(run.out);
  std::string line;
  std::vector<std::size_t> widths;
  std::vector<std::string> shownNames;
  while (std::getline(lines, line)) {
    widths.push_back(columnsOf(line));
    shownNames.push_back(line.substr(0, line.find("  ")));
  }
  ASSERT_EQ(widths.size(), names.size() + 2) << run.out;
  for (std::size_t i = 1; i < widths.size(); ++i) EXPECT_EQ(widths[i], widths[0]) << run.out;
  EXPECT_EQ(shownNames[2], classes + "/CSI?[2J.TMF");
  EXPECT_EQ(shownNames[3], classes + "/KLASSE \xC3\x9C.tmf");
  EXPECT_EQ(shownNames[4], classes + "/LATIN?.TMF");
  EXPECT_EQ(shownNames[5], classes + "/NEW?LINE.TMF");
  EXPECT_EQ(shownNames[6], classes + "/RED?[31m.TMF");
  // The CSV names them the same way.
  const testing::ToolResult csv = runToolProcess({"sum", "--csv", classes});
  EXPECT_FALSE(holdsControl(csv.out)) << csv.out;
  EXPECT_NE(csv.out.find("\n" + classes + "/RED?[31m.TMF,2,"), std::string::npos) << csv.out;
}

TEST(SumTogether, TheRowForAllOfAMillionValuesIsRightToItsLastDigit) {
  // 100 classes of 10000 marks, each class averaging 50.096 exactly: 9904
  // marks of 50 and 96 of 60, in an order of their own for every class.
  std::vector<NamedValues> files;
  for (int f = 0; f < 100; ++f) {
    std::vector<float> values(10000, 50);
    for (int k = 0; k < 96; ++k) values[static_cast<std::size_t>((k * 101 + f * 7) % 10000)] = 60;
    files.push_back({"CLASS" + std::to_string(f) + ".TMF", std::move(values)});
  }
  std::vector<float> all;
  for (const NamedValues& file : files)
    all.insert(all.end(), file.values.begin(), file.values.end());
  ASSERT_EQ(all.size(), 1000000U);
  // The program's single-precision sum drifts once it passes 2^24.
  ASSERT_NE(summariseValues(all, {}).average, 50.096F);

  const ListSummary together = summariseTogether(all, parseDivides("55"));
  EXPECT_EQ(together.count, 1000000);
  EXPECT_EQ(together.sum, 50096000.0F);
  EXPECT_EQ(together.average, 50.096F);
  EXPECT_EQ(together.aboveCount, 9600);  // the 60s
  EXPECT_EQ(together.belowCount, 990400);
  EXPECT_EQ(together.bandCounts, (std::vector<int>{9600, 990400}));

  const auto rows = tableRows(sumTable(files, {}, {}));
  ASSERT_EQ(rows.size(), 102U);
  // Every class keeps the program's figures; the row for all of them is exact.
  for (std::size_t r = 1; r <= 100; ++r) EXPECT_EQ(rows[r][2], "50.096") << rows[r][0];
  EXPECT_EQ(rows[101],
            (std::vector<std::string>{"(all)", "1000000", "50.096", "50", "50", "60", ".9750815"}));
}

TEST_F(SumTable, SampleDeviationIsAColumnOfItsOwn) {
  const testing::ToolResult table = runToolProcess({"sum", "--sample", a, b});
  ASSERT_EQ(table.status, 0) << table.err;
  const auto rows = tableRows(table.out);
  ASSERT_EQ(rows.size(), 4U) << table.out;
  EXPECT_EQ(rows[0][6], "Std. deviation (population)");
  EXPECT_EQ(rows[0][7], "Std. deviation (sample)");
  // A spreadsheet's STDEV of 55, 90, 99.5 and 42.
  EXPECT_EQ(rows[2][7], "27.49962");
  const testing::ToolResult csv = runToolProcess({"sum", "--csv", "--sample", a});
  EXPECT_TRUE(
      csv.out.starts_with("File,Values,Average,Median,Minimum,Maximum,"
                          "Std. deviation (population),Std. deviation (sample)\n"))
      << csv.out;

  // A single value has no sample deviation.
  const std::string one = dir.file("ONE.TMF");
  writeProgramFile(one, *listOf({7}));
  EXPECT_EQ(tableRows(runToolProcess({"sum", "--sample", one, one}).out)[1],
            (std::vector<std::string>{one, "1", "7", "7", "7", "7", "0", "-"}));
  EXPECT_NE(runToolProcess({"sum", "--sample", one})
                .out.find("Standard deviation (population) 0\n"
                          "Standard deviation (sample)     - (none for a single value)\n"),
            std::string::npos);
  EXPECT_EQ(runToolProcess({"show", "--sample", one}).status, 2);
}

}  // namespace
}  // namespace tallimor
