// The built command: exit statuses and one-line messages, show's form, sum
// against the program's own sum-up on the same files, import refusals that
// write nothing, and export then import giving back the program's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/number_form.h"
#include "files/data_file.h"
#include "files/settings_file.h"
#include "stats/sum_up.h"
#include "support/non_regular_files.h"
#include "support/sample_lists.h"
#include "support/temp_dir.h"
#include "tool/terminal_text.h"
#include "tool_fixtures.h"
#include "tool_process.h"

namespace tallimor {
namespace {

using testing::fileBytes;
using testing::listOf;
using testing::namesIn;
using testing::runToolProcess;
using testing::TempDir;
using testing::ToolResult;
using testing::writeBytes;
using testing::writeProgramFile;

// Closes the messages that come with exit status 2 and carries their line end. Messages with
// status 1 end in a bare "\n", so a test that appends this constant also checks that the hint is
// there, and one that doesn't checks that it is not.
const std::string kTryHelp = " (try 'tallimor-tool --help')\n";

// The lines of a text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line ends, keeps empty lines in the middle and adds no empty line for a
  // final "\n": "a\n\nb\n" gives "a", "" and "b". The chart tests count back from the end and need
  // that.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs each test in a directory of its own, since GoogleTest builds a new fixture object per test.
// The checks that compare namesIn(dir_.path()) with a full list rely on this: a name that the test
// did not make itself fails them.
class ToolCommand : public ::testing::Test {
 protected:
  // Builds a path and makes nothing there; the tests for absent files and for files that must not
  // appear depend on that.
  std::string file(const char* name) const { return dir_.file(name); }
  // Writes a text file into the directory.
  std::string textFile(const char* name, const std::string& text) const {
    // The iterator range covers the whole string, so zero bytes and control characters inside the
    // text reach the file too. That lets this helper write damaged data files as well as plain
    // text.
    writeBytes(file(name), testing::Bytes(text.begin(), text.end()));
    return file(name);
  }
  TempDir dir_;
};

// A.TMF exists and can be read, so the refusals that name it come from the arguments alone. The
// cases cover both ways to give a value, "--divides 9" and "--divides=9", and count a mix of the
// two as the option given twice.
TEST_F(ToolCommand, UsageErrorsExitTwoWithOneLine) {
  writeProgramFile(file("A.TMF"), *listOf({1, 2}));
  const std::string a = file("A.TMF");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "tallimor-tool: missing command"},
      {{"frobnicate"}, "tallimor-tool: unknown command 'frobnicate'"},
      {{"--frob"}, "tallimor-tool: unknown option '--frob'"},
      {{"show"}, "tallimor-tool: show: missing FILE.TMF"},
      {{"show", a, "B.TMF"}, "tallimor-tool: show: unexpected argument 'B.TMF'"},
      {{"show", ""}, "tallimor-tool: show: an empty file name"},
      {{"export", a, "--divides", "5"}, "tallimor-tool: export: unknown option '--divides'"},
      {{"sum", a, "--title", "x"}, "tallimor-tool: sum: unknown option '--title'"},
      {{"export", a, "B.TMF", "--csv"}, "tallimor-tool: export: unexpected argument 'B.TMF'"},
      {{"report", a}, "tallimor-tool: report: missing -o OUT"},
      {{"sum", a, "--divides"}, "tallimor-tool: sum: --divides needs a value"},
      {{"sum", a, "--divides", "9", "--settings", "line.dll"},
       "tallimor-tool: sum: --divides and --settings cannot be used together"},
      {{"sum", a, "--divides=9", "--divides", "8"}, "tallimor-tool: sum: --divides is given twice"},
      {{"sum", a, "--divides", "80,85"},
       "tallimor-tool: --divides: 85 is greater than the threshold before it: give them from "
       "high to low"},
      {{"sum", a, "--divides=x"}, "tallimor-tool: --divides: \"x\" is not a number"},
      {{"import", "in.txt"}, "tallimor-tool: import: missing -o FILE.TMF"},
      {{"import", "-o", "B.TMF"}, "tallimor-tool: import: missing INPUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ToolResult result = runToolProcess(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Comparing the whole of standard error, not a part of it, is what proves that there is one
    // line and no more.
    EXPECT_EQ(result.err, c.err + kTryHelp);
  }
}

// Record 1 as the program writes it: the header text behind its length.
std::string headerRecord() {
  // The length stands in two bytes, low byte first: 0x15 and 0 for the 21 characters of the
  // header. The zero is added as a string of its own, because a zero byte in a plain literal would
  // end it.
  std::string record = std::string("\x15", 1) + std::string(1, '\0') + kFileHeader;
  // Zero bytes fill the record to 128, so whatever a test appends starts exactly at the second
  // record.
  record.resize(128, '\0');
  return record;
}

TEST_F(ToolCommand, AFileWithoutTheDataFileHeaderIsRefused) {
  std::string damaged = headerRecord();
  // Two length bytes and twenty letters come before index 22, so this changes the last of the 21
  // header letters. One wrong letter, with the length still right, must be enough for a refusal.
  damaged[22] = 'X';  // "... FILX"
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"notes.txt", "Marks of class 4b\nto be typed in on Monday\n" + std::string(200, '.')},
      {"EMPTY.TMF", ""},
      {"DAMAGED.TMF", damaged + std::string("\x01\x00", 2)},
  };
  // The three files fail in different ways: notes.txt is longer than a whole first record but has
  // other text in it, EMPTY.TMF has no record at all, and DAMAGED.TMF differs in one byte. All
  // three commands that read a data file must answer with the same message.
  for (const auto& f : files) {
    const std::string path = textFile(f.name, f.bytes);
    for (const char* command : {"show", "sum", "export"}) {
      SCOPED_TRACE(std::string(command) + " " + f.name);
      const ToolResult result = runToolProcess({command, path});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "tallimor-tool: " + path +
                                ": not a data file of Tallimor: it does not begin with the "
                                "header \"KVB VRNK PROGRAM FILE\"\n");
    }
  }
}

// The count bytes 0x20 0x4e are read low byte first: 0x4e20 is 20000. The import from "-" has two
// things wrong, an empty input and a target in a directory that does not exist; the expected
// message is about the input, so the input is judged before the target. BAD.TMF/X.TMF uses a
// regular file as a directory, which the system reports in words of its own.
TEST_F(ToolCommand, FilesThatCannotBeUsedExitOneAndAreNeverCreated) {
  // The data file header, then a value count of 20000: more than the list holds.
  textFile("BAD.TMF", headerRecord() + std::string("\x20\x4e", 2));
  // A directory with a data file's name: show has to refuse it by what it is, not by its ending.
  std::filesystem::create_directory(file("DIR.TMF"));
  textFile("in.txt", "1\n");
  const std::string missing = file("MISSING.TMF");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"show", missing}, missing + ": cannot open the data file: No such file or directory"},
      {{"export", missing, "--csv"},
       missing + ": cannot open the data file: No such file or directory"},
      // show and export read one file; sum and report read a directory's files.
      {{"show", file("DIR.TMF")},
       file("DIR.TMF") + ": cannot open the data file: it is a directory"},
      {{"sum", file("BAD.TMF")},
       file("BAD.TMF") +
           ": cannot read the data file: a count in it is out of range, or an input/output error"},
      {{"sum", file("BAD.TMF"), "--settings", file("line.dll")},
       file("BAD.TMF") +
           ": cannot read the data file: a count in it is out of range, or an input/output error"},
      {{"import", file("none.txt"), "-o", file("NEW.TMF")},
       file("none.txt") + ": cannot open: No such file or directory"},
      {{"import", "-", "-o", file("NO/DIR.TMF")}, "standard input: no values to import"},
      // The record layer's failures in the system's own words, as the others.
      {{"import", file("in.txt"), "-o", file("NO/X.TMF")},
       file("NO/X.TMF") + ": cannot write the data file: No such file or directory"},
      {{"import", file("in.txt"), "-o", file("BAD.TMF/X.TMF")},
       file("BAD.TMF/X.TMF") + ": cannot write the data file: Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ToolResult result = runToolProcess(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tallimor-tool: " + c.err + "\n");
  }
  // Made after the loop, with a data file that is in order, so that the absent settings file is
  // the one thing left to complain about.
  writeProgramFile(file("A.TMF"), *listOf({1}));
  const ToolResult noSettings =
      runToolProcess({"sum", file("A.TMF"), "--settings", file("line.dll")});
  EXPECT_EQ(noSettings.status, 1);
  EXPECT_EQ(noSettings.err, "tallimor-tool: " + file("line.dll") +
                                ": cannot open the settings file: No such file or directory\n");
  // Neither the absent inputs nor the refused targets have come into being. The whole vector is
  // compared, so the order counts as well: capitals come before small letters.
  EXPECT_EQ(namesIn(dir_.path()),
            (std::vector<std::string>{"A.TMF", "BAD.TMF", "DIR.TMF", "in.txt"}));
}

// Each value fits a single, but their sum, about 6.8e38, is twice the largest one. The refusal
// must be the same with and without bands, and no part of the figures may come out before it.
TEST_F(ToolCommand, ASumBeyondTheSingleRangeIsOneLineAndExitOne) {
  const float big = std::numeric_limits<float>::max();
  writeProgramFile(file("BIG.TMF"), *listOf({big, big}));
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--divides", "90,80"}}) {
    std::vector<std::string> args = {"sum", file("BIG.TMF")};
    args.insert(args.end(), options.begin(), options.end());
    const ToolResult result = runToolProcess(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tallimor-tool: " + file("BIG.TMF") +
                              ": the sum of the values leaves the single-precision range\n");
  }
}

TEST_F(ToolCommand, FifosAndDevicesAreRefusedAtOnceAndLeftAsTheyAre) {
  writeProgramFile(file("A.TMF"), *listOf({1}));
  const std::string in = textFile("in.txt", "1\n");
  // Opening a FIFO to read normally waits until someone opens it to write. Nobody does so here, so
  // a command that simply opened it would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(file("FIFO.TMF").c_str(), 0666), 0);
  const std::string fifo = file("FIFO.TMF");
  const std::string device = file("NULLDEV.TMF");
  // Making a device node usually needs special rights. Where it cannot be made, the device cases
  // are left out and the rest of the test still runs.
  const bool deviceMade = testing::makeSpecialFile(device, S_IFCHR);
  const std::string notRegular = ": it is not a regular file";
  // A link that leads nowhere: nothing is made where it leads.
  const std::string lost = file("LOST.TMF");
  // The first argument is where the link leads, the second the link itself. GONE.TMF is not made
  // at any point in this test, so writing through the link would create it.
  std::filesystem::create_symlink(file("GONE.TMF"), lost);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // A vector of a named type, where other tests use a fixed array, because the device cases are
  // added later on a condition.
  std::vector<Case> cases = {
      {{"show", fifo}, fifo + ": cannot open the data file" + notRegular},
      {{"sum", fifo}, fifo + ": cannot open the data file" + notRegular},
      {{"export", fifo}, fifo + ": cannot open the data file" + notRegular},
      {{"sum", file("A.TMF"), "--settings", fifo},
       fifo + ": cannot open the settings file" + notRegular},
      {{"import", in, "-o", fifo}, fifo + ": cannot write the data file" + notRegular},
      {{"import", in, "-o", lost}, lost + ": cannot write the data file" + notRegular},
  };
  if (deviceMade) {
    cases.push_back(
        {{"import", in, "-o", device}, device + ": cannot write the data file" + notRegular});
    cases.push_back({{"show", device}, device + ": cannot open the data file" + notRegular});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const ToolResult result = runToolProcess(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tallimor-tool: " + c.err + "\n");
  }
  // A refusal must also leave the target as it was: replacing the FIFO or the link with a regular
  // file would fail here. is_symlink looks at the link itself, while exists on GONE.TMF looks at
  // the place it leads to.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_symlink(lost));
  EXPECT_FALSE(std::filesystem::exists(file("GONE.TMF")));
  if (deviceMade) {
    EXPECT_TRUE(std::filesystem::is_character_file(device));
  }
}

TEST_F(ToolCommand, AnEndlessLineIsRefusedWithoutBeingHeld) {
  // 300 MB in one line: a value, then zero bytes without a line end (a file
  // with a hole, so it takes no room on the disk).
  const std::string endless = textFile("endless.txt", "12.5\n");
  std::filesystem::resize_file(endless, std::uintmax_t{300} << 20);
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "standard input" : "a file");
    const std::string name = piped ? "standard input" : endless;
    // The second argument of runToolProcess is the environment, the third the file that becomes
    // standard input. An endless line must be stopped in both ways of reading, and the message
    // then names the source as "standard input" or by its path.
    const ToolResult result =
        piped ? runToolProcess({"import", "-", "-o", file("NEW.TMF")}, {}, endless)
              : runToolProcess({"import", endless, "-o", file("NEW.TMF")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tallimor-tool: " + name +
                              ":2: a line longer than 1024 characters is not a number\n");
    // 100 MB is a third of the line's length: a reader that collected the line before judging it
    // would go far beyond this.
    EXPECT_LT(result.peakMemoryKb, 100 * 1024) << "the line is not held";
  }
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"endless.txt"});
  // The longest line still read is one of exactly 1024 characters.
  const std::string longest = textFile("longest.txt", std::string(1020, ' ') + "7.25\n");
  const ToolResult taken = runToolProcess({"import", longest, "-o", file("NEW.TMF")});
  EXPECT_EQ(taken.status, 0) << taken.err;
}

TEST_F(ToolCommand, ImportToADashWritesTheDataFileToStandardOutput) {
  const std::string in = textFile("in.txt", "value\n1\n-2.5\n1e3\n");
  const ToolResult written = runToolProcess({"import", in, "-o", file("A.TMF")});
  ASSERT_EQ(written.status, 0) << written.err;
  // The file written by the first run is the measure for the second, so the test needs no
  // knowledge of the data file's layout.
  const testing::Bytes bytes = fileBytes(file("A.TMF"));
  const ToolResult piped = runToolProcess({"import", in, "-o", "-"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  // The string is built from the byte range, so zero bytes in the data file count in the
  // comparison as well.
  EXPECT_EQ(piped.out, std::string(bytes.begin(), bytes.end()));
  // A refused input gives nothing at all on standard output.
  const ToolResult refused = runToolProcess({"import", textFile("bad.txt", "x\n"), "-o", "-"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  // The list also shows that "-" was taken as standard output and not as the name of a file to
  // create.
  EXPECT_EQ(namesIn(dir_.path()), (std::vector<std::string>{"A.TMF", "bad.txt", "in.txt"}));
}

TEST_F(ToolCommand, HelpAndVersion) {
  const ToolResult version = runToolProcess({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tallimor-tool 1.5\n");
  // "sum --help" and "import -h" lack the files these commands need. Status 0 shows that asking
  // for help goes before the check for missing arguments.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"sum", "--help"}, {"import", "-h"}}) {
    SCOPED_TRACE(args.back());
    const ToolResult help = runToolProcess(args);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: tallimor-tool COMMAND")) << help.out;
    for (const char* word :
         {"show FILE.TMF", "sum FILE.TMF", "export FILE.TMF", "import INPUT", "Exit status"}) {
      // Looks for a few words instead of the whole text, so the help can be reworded without
      // touching this test as long as the command forms stay.
      EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
  }
}

TEST_F(ToolCommand, ShowGivesTheNumberFormAndTheStoredResult) {
  auto list = listOf({});
  testing::makeThreeValuesWithBands(*list);
  // DataList counts from 1, so this is the second value. The stored sum of 13.5 was made with -1
  // in this place: 12.5 - 1 + 2. With a value this close to zero the sum in single precision is
  // 14.5 and the average 4.833333, and show must notice that the two no longer agree.
  list->DataList[2] = -1.25e-9F;
  writeProgramFile(file("A.TMF"), *list);
  const ToolResult result = runToolProcess({"show", file("A.TMF")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // A value that is not negative has a blank where the minus sign would stand, which is why "
  // 12.5" and " 2" are set in by one.
  EXPECT_EQ(result.out,
            " 12.5\n"
            "-1.25E-09\n"
            " 2\n"
            "\n"
            "Stored result\n"
            "Sum                             13.5\n"
            "Average                         4.5\n"
            "At or above the average         1\n"
            "Below the average               2\n"
            "Band 1                          1\n"
            "Band 2                          0\n"
            "Band 3                          1\n"
            "Band 4                          1\n"
            // The second value was changed after the sum-up: the values' own
            // figures follow the stored ones.
            "\n"
            "The stored result does not describe these values.\n"
            "The values give:\n"
            "Sum                             14.5\n"
            "Average                         4.833333\n"
            "At or above the average         1\n"
            "Below the average               2\n");
  // The stored figures are still in the list; clearing this flag alone must make show leave out
  // the stored result and the comparison with the values.
  list->result.resultValid = 0;
  writeProgramFile(file("B.TMF"), *list);
  EXPECT_EQ(runToolProcess({"show", file("B.TMF")}).out, " 12.5\n-1.25E-09\n 2\n");
}

// The figures of a sum's output by label, and its band counts in order.
struct SumOutput {
  // The texts here keep the place for the sign, as in " 13.5", because the test compares them with
  // numberText without trimming.
  std::map<std::string, std::string> figures;
  std::vector<std::string> bandCounts;
};

// Reads the text that sum gives for one file. Lines before the "Bands " heading are a label of 31
// columns with its figure behind it; all lines after the heading are taken as bands, since inBands
// is not set back. A figure printed below the bands would therefore not get into the map.
SumOutput parseSum(const std::string& out) {
  SumOutput parsed;
  bool inBands = false;
  for (const std::string& line : linesOf(out)) {
    if (line.starts_with("Bands ")) {
      inBands = true;
    } else if (inBands) {
      // The count is the last field but one, before the share.
      std::istringstream fields(line);
      // Splitting at blanks makes the bar and the bounds several words, so the count is found from
      // the end: a line ending in "#  3   42.9%" gives "3". Names and bounds in front of it may
      // have any number of words.
      std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
      if (words.size() >= 2) parsed.bandCounts.push_back(words[words.size() - 2]);
    } else if (line.size() > 31) {
      std::string label = line.substr(0, 31);
      // For a label of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so
      // the label becomes empty and nothing is read out of range.
      label.erase(label.find_last_not_of(' ') + 1);
      parsed.figures[label] = line.substr(31);
    }
  }
  return parsed;
}

// Runs the command and the program's computeSumUp on the same file and compares the figures as
// text. In each case the option and the pair of divideCount and thresholds must describe the same
// divides: the first goes to the command, the second to computeSumUp.
TEST_F(ToolCommand, SumIsThePrograms) {
  std::vector<float> many;
  // Spreads the values over 0 to 99.9 in mixed order: i = 1 gives 7919 % 1000 = 919, so 91.9, and
  // i = 2 gives 83.8. The list is filled to its last place.
  for (int i = 1; i <= kListCapacity; ++i)
    many.push_back(static_cast<float>((i * 7919) % 1000) / 10);
  DivideThresholds twenty{};
  // Thresholds count from 1, and place 0 stays unused. They fall from 95 at k = 1 to 0 at k = 20,
  // high to low as the command demands.
  for (int k = 1; k <= 20; ++k) twenty[static_cast<std::size_t>(k)] = 100.0F - 5.0F * k;
  writeDivides(file("line20.dll"), 20, twenty);
  DivideThresholds three{0, 90, 80, 60};
  // The second write puts a shorter list over this one, so 96 and 95 remain in places 4 and 5. A
  // reader that did not stop at the count of 3 would take them as thresholds.
  writeDivides(file("line3.dll"), 5, DivideThresholds{0, 99, 98, 97, 96, 95});
  writeDivides(file("line3.dll"), 3, three);  // the two behind them are left over
  // The count is 0 but thresholds are given all the same: the count alone decides whether there
  // are bands.
  writeDivides(file("off.dll"), 0, three);

  // 16777216 is 2 to the power 24, where neighbouring singles are 2 apart. Adding 1 rounds back to
  // 16777216 both times, while a sum kept in double precision would give 16777218 and fail the
  // comparison. With the thresholds 90, 90 and 50 the band between the equal ones has no room for
  // a value but must still be listed.
  const struct {
    const char* what;
    std::vector<float> values;
    std::vector<std::string> option;
    int divideCount;
    DivideThresholds thresholds;
  } cases[] = {
      {"values on thresholds", {95, 90, 80, 60, 59.5F}, {"--divides", "90,80,60"}, 3, three},
      {"each partial sum a single", {16777216, 1, 1}, {}, 0, {}},
      {"sum zero", {5, -5}, {}, 0, {}},
      {"equal thresholds", {95, 90, 89.5F, 50, 10}, {"--divides=90,90,50"}, 3, {0, 90, 90, 50}},
      {"settings file", {95, 90, 80, 60, 59.5F, 97}, {"--settings", file("line3.dll")}, 3, three},
      {"settings with divides off", {1, 2, 3}, {"--settings", file("off.dll")}, 0, {}},
      {"a full list and twenty divides", many, {"--settings", file("line20.dll")}, 20, twenty},
      {"empty list", {}, {"--divides", "50"}, 1, {0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeProgramFile(file("S.TMF"), *listOf(c.values));
    std::vector<std::string> args = {"sum", file("S.TMF")};
    args.insert(args.end(), c.option.begin(), c.option.end());
    const ToolResult result = runToolProcess(args);
    ASSERT_EQ(result.status, 0) << result.err;

    // The program's own sum-up of the same file.
    auto ws = std::make_unique<Workspace>();
    // The workspace is initialised before the file is read into it, and the sum-up comes last. It
    // works on what was read back from the file, not on c.values, so both sides start from the
    // same stored bytes.
    initialiseWorkspace(*ws);
    RandomAccessFile data(file("S.TMF"), kDataRecordLength, RecordAccess::Read);
    readDataFile(data, *ws);
    data.close();
    computeSumUp(*ws, c.divideCount, c.thresholds);

    const SumOutput out = parseSum(result.out);
    // at() throws when a label is not there, so a renamed or lost line fails the test, where []
    // would quietly add an empty text. The empty list must therefore show these five figures too.
    EXPECT_EQ(out.figures.at("Values"), numberText(ws->dataCount));
    EXPECT_EQ(out.figures.at("Sum"), numberText(ws->result.resultSum));
    EXPECT_EQ(out.figures.at("Average"), numberText(ws->result.resultAverage));
    EXPECT_EQ(out.figures.at("At or above the average"), numberText(ws->result.resultAboveCount));
    EXPECT_EQ(out.figures.at("Below the average"), numberText(ws->result.resultBelowCount));
    std::vector<std::string> bands;
    // Band counts start at index 1, and the loop has to run over the bands, not the thresholds:
    // three thresholds make four bands. Without divides both lists are empty.
    for (int k = 1; k <= ws->result.resultDivideCount; ++k) {
      bands.push_back(std::to_string(ws->result.bandCounts[static_cast<std::size_t>(k)]));
    }
    EXPECT_EQ(out.bandCounts, bands);
    // An empty list has no middle value, so its Median line must be absent, not zero.
    EXPECT_EQ(out.figures.count("Median"), c.values.empty() ? 0U : 1U);
  }
}

TEST_F(ToolCommand, GradesNameTheBandsInTheChartTheTableTheCsvAndShow) {
  // By the bounds 90, 80 and 60 the bands hold 2, 1, 1 and 3 values; one that lies on a threshold
  // belongs to the band above it.
  writeProgramFile(file("S.TMF"), *listOf({95, 90, 80, 60, 59.5F, 10, 5}));
  writeProgramFile(file("T.TMF"), *listOf({85, 20}));
  const std::vector<std::string> divides = {"--divides", "90,80,60"};

  // The chart: each name in a column as wide as the widest on the terminal,
  // the counts and the bars' room as without names but for that column.
  const ToolResult plain = runToolProcess({"sum", file("S.TMF"), "--divides", "90,80,60"});
  // The names differ in bytes and in columns: the second is two bytes but one column, the third
  // three bytes but two columns. Padded to the eight columns of "sehr gut" plus two blanks, they
  // need nine and eight blanks behind them; counting bytes would push the bounds out of line.
  const ToolResult named = runToolProcess({"sum", file("S.TMF"), "--divides", "90,80,60",
                                           "--grades", "sehr gut,\xC3\x9C,\xE5\x8F\xAF,D"});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(parseSum(named.out).bandCounts, parseSum(plain.out).bandCounts);
  const std::vector<std::string> chart = [&] {
    const std::vector<std::string> lines = linesOf(named.out);
    return std::vector<std::string>(lines.end() - 4, lines.end());
  }();
  EXPECT_TRUE(chart[0].starts_with("  sehr gut  >= 90        #")) << chart[0];
  EXPECT_TRUE(chart[1].starts_with("  \xC3\x9C         >= 80, < 90  #")) << chart[1];
  EXPECT_TRUE(chart[2].starts_with("  \xE5\x8F\xAF        >= 60, < 80  #")) << chart[2];
  EXPECT_TRUE(chart[3].starts_with("  D         < 60         #")) << chart[3];
  for (const std::string& line : chart) {
    // Measured in columns, because the lines with the second and third name are a byte longer than
    // the others although they look equally wide.
    EXPECT_EQ(columnsOf(line), 79U) << line;  // the 80-column chart, last column free
  }

  // The divides of a settings file take names as those of --divides do.
  writeDivides(file("line.dll"), 3, DivideThresholds{0, 90, 80, 60});
  const ToolResult settings =
      runToolProcess({"sum", file("S.TMF"), "--settings", file("line.dll"), "--grades", "A,B,C,D"});
  ASSERT_EQ(settings.status, 0) << settings.err;
  // The search text starts with a line end, so the name must stand at the start of a band line.
  // With names of one letter the column shrinks to one.
  EXPECT_NE(settings.out.find("\n  A  >= 90        #"), std::string::npos) << settings.out;

  // The table and the CSV: the name before the bounds of each band.
  const ToolResult table = runToolProcess(
      {"sum", file("S.TMF"), file("T.TMF"), "--divides", "90,80,60", "--grades", "A,B,C,D"});
  ASSERT_EQ(table.status, 0) << table.err;
  // Two files turn the output into a table, with the bands as headings in its first line.
  EXPECT_NE(linesOf(table.out)[0].find("  A >= 90  B >= 80, < 90  C >= 60, < 80  D < 60"),
            std::string::npos)
      << table.out;
  const ToolResult csv = runToolProcess(
      {"sum", "--csv", file("S.TMF"), "--divides", "90,80,60", "--grades", "A,B,C,D"});
  // Bounds on both sides contain a comma, so those headings are quoted, while the first and the
  // last need no quotes.
  EXPECT_TRUE(linesOf(csv.out)[0].ends_with(",A >= 90,\"B >= 80, < 90\",\"C >= 60, < 80\",D < 60"))
      << csv.out;

  // show: the names of the band counts the file holds.
  auto stored = listOf({});
  testing::makeThreeValuesWithBands(*stored);
  writeProgramFile(file("R.TMF"), *stored);
  const ToolResult shown = runToolProcess({"show", file("R.TMF"), "--grades", "A,B,C,D"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("Band 1  A                       1\n"
                           "Band 2  B                       0\n"
                           "Band 3  C                       1\n"
                           "Band 4  D                       1\n"),
            std::string::npos)
      << shown.out;

  // Not as many names as bands, or no bands, is refused with nothing written.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } refused[] = {
      {{"sum", file("S.TMF"), "--divides", "90,80,60", "--grades", "A,B,C"},
       2,
       "--grades: 3 names for 4 bands (3 thresholds): give one name a band, highest first" +
           kTryHelp},
      {{"sum", file("S.TMF"), "--grades", "A,B"},
       2,
       "--grades: there are no bands to name: give --divides, or --settings with divides on" +
           kTryHelp},
      {{"sum", file("S.TMF"), "--divides", "90", "--grades", "A,,B"},
       2,
       "--grades: an empty name in \"A,,B\"" + kTryHelp},
      {{"show", file("R.TMF"), "--grades", "A,B,C"},
       1,
       file("R.TMF") + ": --grades: 3 names for the 4 band counts the file holds\n"},
      {{"show", file("S.TMF"), "--grades", "A,B"},
       1,
       file("S.TMF") + ": --grades: the file's stored result holds no band counts to name\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.err);
    const ToolResult result = runToolProcess(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tallimor-tool: " + c.err);
  }
}

TEST_F(ToolCommand, NamesOnStandardErrorShowNoControlCharacter) {
  const std::string input = textFile("in\x1B[2J.csv", "Name;Mark\nAnna;71\nBen;\nCleo;64\n");
  const std::string shownInput = file("in?[2J.csv");
  const ToolResult skipped =
      runToolProcess({"import", "--skip-empty", input, "-o", file("OUT.TMF")});
  EXPECT_EQ(skipped.status, 0) << skipped.err;
  EXPECT_EQ(skipped.err,
            "tallimor-tool: " + shownInput + ": 1 line of an empty cell left out (line 3)\n");
  const ToolResult missing = runToolProcess({"show", file("GONE\x1B]0;x\x07\xC2\x9B.TMF")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "tallimor-tool: " + file("GONE?]0;x??.TMF") +
                             ": cannot open the data file: No such file or directory\n");
}

TEST_F(ToolCommand, TheChartFitsColumnsOrEightyColumns) {
  writeProgramFile(file("S.TMF"), *listOf({95, 90, 80, 60, 59.5F, 10, 5}));
  // Without COLUMNS, or with a text that is no number, the width falls back to 80.
  for (const auto& [environment, width] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{}, 80}, {{"COLUMNS=50"}, 50}, {{"COLUMNS=132"}, 132}, {{"COLUMNS=wide"}, 80}}) {
    SCOPED_TRACE(width);
    const ToolResult result =
        runToolProcess({"sum", file("S.TMF"), "--divides", "90,80,60"}, environment);
    ASSERT_EQ(result.status, 0);
    const auto lines = linesOf(result.out);
    const auto bands = std::find(lines.begin(), lines.end(), "Bands (thresholds 90, 80, 60)");
    // The heading and four bands make five lines up to the end. If the heading is not found the
    // distance is 0, and the test stops here before bands + 1 could step past the end.
    ASSERT_EQ(lines.end() - bands, 5);
    // Every band line fills the width but for its last column, and the band
    // holding most values has its bar run up to the count.
    for (auto line = bands + 1; line != lines.end(); ++line) {
      // Bytes can stand for columns here, since without names the chart lines are plain ASCII.
      EXPECT_EQ(line->size(), static_cast<std::size_t>(width - 1)) << *line;
    }
    EXPECT_TRUE(lines.back().starts_with("  < 60         #")) << lines.back();
    // Three of the seven values are below 60: 3 / 7 is 42.857 percent, shown as 42.9.
    EXPECT_TRUE(lines.back().ends_with("#  3   42.9%")) << lines.back();
  }
}

TEST_F(ToolCommand, ImportRefusalsWriteNothing) {
  writeProgramFile(file("OLD.TMF"), *listOf({1, 2, 3}));
  // Taken before the first import, so that the check at the end compares with the untouched file.
  const auto old = fileBytes(file("OLD.TMF"));
  // Two good lines come before the bad one. A command that wrote values while reading would leave
  // a new file, or a changed old one, behind.
  textFile("bad.txt", "1\n2\nabc\n");
  for (const char* target : {"NEW.TMF", "OLD.TMF"}) {
    SCOPED_TRACE(target);
    const ToolResult result = runToolProcess({"import", file("bad.txt"), "-o", file(target)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tallimor-tool: " + file("bad.txt") +
                              ":3: \"abc\" is not a number (field 1; expected a number such as "
                              "72.5, -3, 1,250.5 or 1.5E+02)\n");
  }
  // The same refusal through standard input, with the long form of -o; the line number stays and
  // the path gives way to "standard input".
  const ToolResult fromInput =
      runToolProcess({"import", "-", "--output", file("NEW.TMF")}, {}, file("bad.txt"));
  EXPECT_EQ(fromInput.status, 1);
  EXPECT_EQ(fromInput.err,
            "tallimor-tool: standard input:3: \"abc\" is not a number (field 1; expected a "
            "number such as 72.5, -3, 1,250.5 or 1.5E+02)\n");
  EXPECT_EQ(namesIn(dir_.path()), (std::vector<std::string>{"OLD.TMF", "bad.txt"}));
  EXPECT_EQ(fileBytes(file("OLD.TMF")), old);
}

TEST_F(ToolCommand, ExportThenImportGivesTheProgramsBytes) {
  // Values that suffer first when too few digits are written: 0.1 has no exact single, -0.0 must
  // keep its sign, 3.4e38 is close to the largest single and 1e-45 becomes the smallest one above
  // zero. The loop adds thirds, most of which have no exact form either.
  std::vector<float> values = {12.5F, -1.0F, 0.1F, -0.0F, 3.4e38F, 1e-45F, 7.038531e-26F};
  for (int i = 0; i < 500; ++i) values.push_back(static_cast<float>(i) / 3.0F - 50.0F);
  auto list = listOf(values);
  // Written before the result is set. Export gives out the values alone, so a file brought back
  // from RESULT.TMF must equal this one, not its source.
  writeProgramFile(file("PLAIN.TMF"), *list);
  list->result.resultValid = 1;
  list->result.resultSum = 42;
  writeProgramFile(file("RESULT.TMF"), *list);

  const struct {
    std::vector<std::string> exportOptions;
    std::vector<std::string> importOptions;
  } forms[] = {
      {{}, {}},
      {{"--csv"}, {}},
      // Decimal commas: as CSV they are found without the option.
      {{"--csv", "--decimal-comma"}, {}},
      {{"--decimal-comma"}, {"--decimal-comma"}},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(::testing::PrintToString(form.exportOptions));
    std::vector<std::string> args = {"export", file("RESULT.TMF")};
    args.insert(args.end(), form.exportOptions.begin(), form.exportOptions.end());
    // The fourth argument sends standard output to a file, which the import then reads.
    const ToolResult exported = runToolProcess(args, {}, "", file("values.txt"));
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::vector<std::string> importArgs = {"import", file("values.txt"), "-o", file("BACK.TMF")};
    importArgs.insert(importArgs.end(), form.importOptions.begin(), form.importOptions.end());
    const ToolResult imported = runToolProcess(importArgs);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(fileBytes(file("BACK.TMF")), fileBytes(file("PLAIN.TMF")));
    // Standard input gives the same file.
    importArgs[1] = "-";
    importArgs[3] = file("PIPED.TMF");
    const ToolResult piped = runToolProcess(importArgs, {}, file("values.txt"));
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(fileBytes(file("PIPED.TMF")), fileBytes(file("PLAIN.TMF")));
  }
}

TEST_F(ToolCommand, AnOutputThatCannotBeWrittenIsAFailure) {
  writeProgramFile(file("A.TMF"), *listOf({1, 2}));
  // /dev/full can be opened, but writing to it fails for lack of space. So short an output may
  // stay in a buffer until it is flushed, so the command has to check the flush as well as the
  // single writes to report this.
  const ToolResult result = runToolProcess({"export", file("A.TMF")}, {}, "", "/dev/full");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tallimor-tool: cannot write the output: No space left on device\n");
}

}  // namespace
}  // namespace tallimor
