// Weighted marks: the operands FILE:WEIGHT and their refusals, the means
// computed in double and rounded once, the lowest mark left out, and the
// built command writing the program's bytes or refusing with nothing written.
#include "tool/combine_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool/tool_error.h"
#include "tool/tool_files.h"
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

// The last colon splits, so a path may hold colons itself: "marks/a:b.tmf:0.25" gives
// "marks/a:b.tmf" and 0.25. It also means that a forgotten weight after such a path is read as a
// bad weight, as "a:b.tmf" shows below.
TEST(WeightedFile, SplitsAtTheLastColonAndTakesANumberAboveZero) {
  const struct {
    std::string operand;
    std::string path;
    double weight;
  } taken[] = {
      {"A.TMF:2", "A.TMF", 2},         {"marks/a:b.tmf:0.25", "marks/a:b.tmf", 0.25},
      {"A.TMF:1e2", "A.TMF", 100},     {"A.TMF:.5", "A.TMF", 0.5},
      {"A.TMF:1e300", "A.TMF", 1e300},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE(c.operand);
    const WeightedFile file = weightedFile(c.operand);
    EXPECT_EQ(file.path, c.path);
    EXPECT_EQ(file.weight, c.weight);
  }
  // The refusals come in kinds that must stay apart. Text that is not wholly a number, such as "
  // 2" or "2,5", is named as such; 1e400 and 1e-400 are numbers a double cannot hold; nan, inf, 0,
  // -0 and -1 can be read but are not finite and above 0.
  const struct {
    std::string operand;
    std::string problem;
  } refused[] = {
      {"A.TMF", "no weight: give FILE:WEIGHT, such as A.TMF:0.4"},
      {":2", "an empty file name"},
      {"A.TMF:", "an empty weight"},
      {"A.TMF:x", "the weight \"x\" is not a number (FILE:WEIGHT splits at the last colon)"},
      {"a:b.tmf", "the weight \"b.tmf\" is not a number (FILE:WEIGHT splits at the last colon)"},
      {"A.TMF: 2", "the weight \" 2\" is not a number (FILE:WEIGHT splits at the last colon)"},
      {"A.TMF:2,5", "the weight \"2,5\" is not a number (FILE:WEIGHT splits at the last colon)"},
      {"A.TMF:1e400", "the weight 1e400 is beyond the double range"},
      {"A.TMF:1e-400", "the weight 1e-400 is beyond the double range"},
      {"A.TMF:nan", "the weight must be a finite number above 0"},
      {"A.TMF:inf", "the weight must be a finite number above 0"},
      {"A.TMF:0", "the weight must be a finite number above 0"},
      {"A.TMF:-0", "the weight must be a finite number above 0"},
      {"A.TMF:-1", "the weight must be a finite number above 0"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.operand);
    try {
      weightedFile(c.operand);
      // Reached only when nothing was thrown; the failure is noted and the loop goes on to the
      // other operands.
      ADD_FAILURE() << "taken";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.status, kToolUsageError);
      // The message holds neither the tool's name nor the hint about --help: these appear around
      // it only in what the command prints, as the weight 0 case further down shows.
      EXPECT_EQ(error.message, "combine: \"" + c.operand + "\": " + c.problem);
    }
  }
}

// The means are taken position by position across the lists, each divided by the sum of the
// weights that count there. In the first case these are (50 + 90 + 2 * 10) / 4 = 40, (60 + 30 + 2
// * 100) / 4 = 72.5 and (70 + 70.5 + 2 * 71) / 4 = 70.625.
TEST(CombinedValues, WeightedMeansInDoubleRoundedOnce) {
  const struct {
    const char* what;
    // One list for each file; the weight at the same index belongs to the whole list.
    std::vector<std::vector<float>> lists;
    std::vector<double> weights;
    // The lowest is chosen anew at each position, and its weight leaves the divisor with it. With
    // weights 1, 1 and 2, dropping 10 leaves (50 + 90) / 2 = 70, while dropping 30 leaves (60 + 2
    // * 100) / 3.
    bool dropLowest;
    std::vector<float> combined;
  } cases[] = {
      {"weights made to sum to 1",
       {{50, 60, 70}, {90, 30, 70.5F}, {10, 100, 71}},
       {1, 1, 2},
       false,
       {40, 72.5F, 70.625F}},
      {"the same weights as shares",
       {{50, 60, 70}, {90, 30, 70.5F}, {10, 100, 71}},
       {0.25, 0.25, 0.5},
       false,
       {40, 72.5F, 70.625F}},
      // Added in single, 16777216 + 1 + 1 stays 16777216, whose third is
      // 5592405.5 as a single.
      {"added in double", {{16777216}, {1}, {1}}, {1, 1, 1}, false, {5592406}},
      {"weights whose sum leaves the double range",
       {{10, -4}, {20, 4}},
       {1e308, 1e308},
       false,
       {15, 0}},
      {"the largest values", {{3.4e38F}, {3.4e38F}}, {1, 3}, false, {3.4e38F}},
      {"no values", {{}, {}}, {1, 2}, false, {}},
      {"each position's lowest left out",
       {{50, 60, 70}, {90, 30, 70.5F}, {10, 100, 71}},
       {1, 1, 2},
       true,
       {70, 260.0F / 3, 212.5F / 3}},
      // Of the two 40s the one weighing 3 goes: (40 + 100) / 2, not
      // (3 * 40 + 100) / 4.
      {"of equal lowest, the largest weight left out", {{40}, {40}, {100}}, {1, 3, 1}, true, {70}},
      {"the lowest of two leaves the other", {{-5, 8}, {7, 2}}, {9, 1}, true, {7, 8}},
  };
  // Two cases guard the range: 1e308 + 1e308 is infinite as a double, so the weights cannot simply
  // be added, and 3.4e38 is so near the largest float that a sum in single would overflow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Compared exactly, with no tolerance, so a second rounding that moved a result by one float
    // step would fail.
    EXPECT_EQ(combinedValues(c.lists, c.weights, c.dropLowest), c.combined);
  }
}

class CombineCommand : public ::testing::Test {
 protected:
  // Runs before each test, in a directory of that test's own. OUT.TMF is not made here, so a test
  // that finds it knows that it or the command wrote it. SHORT.TMF has one value fewer, for the
  // refusal of unequal lists.
  CombineCommand() {
    writeProgramFile(file("T1.TMF"), *listOf({50, 60, 70}));
    writeProgramFile(file("T2.TMF"), *listOf({90, 30, 70.5F}));
    writeProgramFile(file("SHORT.TMF"), *listOf({90, 30}));
  }
  std::string file(const char* name) const { return dir_.file(name); }
  TempDir dir_;
};

TEST_F(CombineCommand, WritesTheProgramsBytesOfTheMeansWithNoResult) {
  // Weights 3 and 1 give (3 * 50 + 90) / 4 = 60, (3 * 60 + 30) / 4 = 52.5 and (3 * 70 + 70.5) / 4
  // = 70.125, all exact as floats.
  const ToolResult result = runToolProcess(
      {"combine", file("T1.TMF") + ":3", file("T2.TMF") + ":1", "-o", file("OUT.TMF")});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  // The expected file comes from the same writer as the inputs, so the comparison covers every
  // byte of the format and not only the values.
  writeProgramFile(file("EXPECTED.TMF"), *listOf({60, 52.5F, 70.125F}));
  EXPECT_EQ(fileBytes(file("OUT.TMF")), fileBytes(file("EXPECTED.TMF")));

  // Standard output gets the same bytes; --drop-lowest keeps the higher of two.
  const ToolResult piped = runToolProcess(
      {"combine", "--drop-lowest", file("T1.TMF") + ":3", file("T2.TMF") + ":1", "-o", "-"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  // With one of two values left out at each position, the other is the mean whatever its weight,
  // so 3 and 1 play no part here.
  writeProgramFile(file("HIGHER.TMF"), *listOf({90, 60, 70.5F}));
  const testing::Bytes higher = fileBytes(file("HIGHER.TMF"));
  // Built from the whole range of bytes, because a zero byte in the file would end a string made
  // from a plain pointer.
  EXPECT_EQ(piped.out, std::string(higher.begin(), higher.end()));
}

TEST_F(CombineCommand, RefusalsWriteNothingAndLeaveTheOutputAsItWas) {
  const std::string t1 = file("T1.TMF");
  const std::string t2 = file("T2.TMF");
  const std::string out = file("OUT.TMF");
  // The output exists beforehand with a content of its own, so a command that emptied or replaced
  // it before refusing would be noticed.
  writeProgramFile(out, *listOf({1}));
  const testing::Bytes before = fileBytes(out);
  // Status 2 goes with a command line that must be changed, and its message ends with the hint
  // about --help; status 1 goes with trouble in the files themselves, without the hint. The path
  // with "/./" shows that one file spelled in two ways is still recognised as the same.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"combine", t1 + ":1", file("SHORT.TMF") + ":1", t2 + ":2", "-o", out},
       1,
       "tallimor-tool: combine: the files hold different numbers of values (" + t1 + " 3, " +
           file("SHORT.TMF") + " 2, " + t2 +
           " 3): each must list the same class in the same order\n"},
      {{"combine", t1 + ":1", dir_.path() + "/./T1.TMF:2", "-o", out},
       2,
       "tallimor-tool: combine: " + t1 + " and " + dir_.path() +
           "/./T1.TMF are the same file: give each file once, with its weight (try "
           "'tallimor-tool --help')\n"},
      {{"combine", t1 + ":1", t2 + ":1", "-o", t2},
       2,
       "tallimor-tool: combine: the output " + t2 + " is one of the files combined (" + t2 +
           "): write the combined list to a file of its own (try 'tallimor-tool --help')\n"},
      {{"combine", t1 + ":1", "-o", out},
       2,
       "tallimor-tool: combine: give two files or more, each as FILE:WEIGHT (try "
       "'tallimor-tool --help')\n"},
      {{"combine", t1 + ":1", t2 + ":0", "-o", out},
       2,
       "tallimor-tool: combine: \"" + t2 +
           ":0\": the weight must be a finite number above 0 (try 'tallimor-tool --help')\n"},
      {{"combine", t1 + ":1", file("NONE.TMF") + ":1", "-o", out},
       1,
       "tallimor-tool: " + file("NONE.TMF") +
           ": cannot open the data file: No such file or directory\n"},
      {{"combine", t1 + ":1", t2 + ":1"},
       2,
       "tallimor-tool: combine: missing -o FILE.TMF (try 'tallimor-tool --help')\n"},
      {{"combine", "-o", out},
       2,
       "tallimor-tool: combine: missing FILE:WEIGHT (try 'tallimor-tool --help')\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ToolResult result = runToolProcess(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    // Checked after each run, since all the cases share this output and a later one could hide
    // which of them changed it.
    EXPECT_EQ(fileBytes(out), before);
  }
  // No further name may appear, so a refused run leaves no partial or temporary file in the
  // directory, and the missing NONE.TMF is not created.
  EXPECT_EQ(testing::namesIn(dir_.path()),
            (std::vector<std::string>{"OUT.TMF", "SHORT.TMF", "T1.TMF", "T2.TMF"}));
}

// A stored value that is no number (the program never stores one) is
// refused with its position rather than spread into the means.
TEST_F(CombineCommand, AValueThatIsNotFiniteIsRefusedWithItsPosition) {
  // The infinity stands third and is reported as value 3: positions are counted from 1.
  writeProgramFile(file("ODD.TMF"), *listOf({1, 2, std::numeric_limits<float>::infinity()}));
  const ToolResult result = runToolProcess(
      {"combine", file("T1.TMF") + ":1", file("ODD.TMF") + ":1", "-o", file("OUT.TMF")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "tallimor-tool: " + file("ODD.TMF") + ": value 3 is inf, which no mark can be\n");
  // The output did not exist before the run, so finding it would mean that it was created before
  // the values were checked.
  EXPECT_FALSE(std::filesystem::exists(file("OUT.TMF")));
}

}  // namespace
}  // namespace tallimor
