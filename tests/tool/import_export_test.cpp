// Export and import of the values: both text forms, every refusal with its
// line, and round trips that end in the very bytes the program writes.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "files/io_errors.h"
#include "support/os_calls_guard.h"
#include "support/temp_dir.h"
#include "tool/tool_error.h"
#include "tool/tool_files.h"
#include "tool/value_lists.h"
#include "tool_fixtures.h"

namespace tallimor {
namespace {

using testing::fileBytes;
using testing::listOf;
using testing::namesIn;
using testing::TempDir;
using testing::writeProgramFile;

std::vector<std::uint32_t> bitsOf(const std::vector<float>& values) {
  std::vector<std::uint32_t> bits;
  for (float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
  return bits;
}

// The message importValues refuses the input with, or "" when it takes it.
std::string refusalOf(const std::string& input) {
  try {
    importValues(input, "in.txt");
  } catch (const ToolError& error) {
    EXPECT_EQ(error.status, kToolFailed);
    return error.message;
  }
  return "";
}

TEST(ImportValues, ReadsTextAndCsv) {
  const struct {
    const char* what;
    std::string input;
    std::vector<float> values;
  } cases[] = {
      {"text", "12.5\n-1\n2\n", {12.5F, -1.0F, 2.0F}},
      {"no line end at the end", "1\n2", {1, 2}},
      {"CR LF", "1\r\n2\r\n", {1, 2}},
      {"blank lines and blanks", "\n  3 \n\n\t4\n", {3, 4}},
      {"CSV", "value\n1\n2\n", {1, 2}},
      {"CSV from a spreadsheet", "Value\r\n\"1.5\"\r\n\" -2 \"\r\n", {1.5F, -2.0F}},
      {"CSV after a byte order mark", "\xEF\xBB\xBFVALUE\n7\n", {7}},
      {"text after a byte order mark",
       "\xEF\xBB\xBF"
       "7\n",
       {7}},
      {"header after blank lines", "\n\nvalue\n8\n", {8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bitsOf(importValues(c.input, "in.txt")), bitsOf(c.values));
  }
}

TEST(ImportValues, RefusalsNameTheLine) {
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"1\nabc\n3\n", "in.txt:2: \"abc\" is not a number"},
      {"1\n\n1e39\n", "in.txt:3: \"1e39\" is beyond the single-precision range"},
      {"-3.5e38\n", "in.txt:1: \"-3.5e38\" is beyond the single-precision range"},
      {"1,5\n", "in.txt:1: \"1,5\" is not a number"},
      {"1 2\n", "in.txt:1: \"1 2\" is not a number"},
      {"\"5\"\n", "in.txt:1: \"\"5\"\" is not a number"},  // quotes only in CSV
      {"value\n1\nvalue\n", "in.txt:3: \"value\" is not a number"},
      {"value\n1,2\n", "in.txt:2: \"1,2\" is not a number"},
      {"1\x01\n", "in.txt:1: \"1?\" is not a number"},
      {std::string(50, 'x'), "in.txt:1: \"" + std::string(40, 'x') + "...\" is not a number"},
      {"", "in.txt: no values to import"},
      {"\n \r\n", "in.txt: no values to import"},
      {"value\n", "in.txt: no values to import"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(refusalOf(c.input), c.message);
  }
}

TEST(ImportValues, TakesAFullListAndRefusesTheValueBeyondIt) {
  std::string full;
  for (int i = 0; i < kListCapacity; ++i) full += std::to_string(i % 100) + "\n";
  EXPECT_EQ(importValues(full, "in.txt").size(), static_cast<std::size_t>(kListCapacity));
  EXPECT_EQ(refusalOf(full + "5\n"), "in.txt:10001: more than 10000 values");
  EXPECT_EQ(refusalOf("value\n\n" + full + "5\n"), "in.txt:10003: more than 10000 values");
}

TEST(ExportValues, OneValueALineWithTheHeaderForCsv) {
  const auto list = listOf({12.5F, -1.0F, 2.0F, 0.1F});
  EXPECT_EQ(exportValues(*list, false), "12.5\n-1\n2\n0.1\n");
  EXPECT_EQ(exportValues(*list, true), "value\n12.5\n-1\n2\n0.1\n");
  // Slots past the count are not part of the list.
  list->DataList[5] = 99;
  EXPECT_EQ(exportValues(*list, false), "12.5\n-1\n2\n0.1\n");
  EXPECT_EQ(exportValues(*listOf({}), false), "");
  EXPECT_EQ(exportValues(*listOf({}), true), "value\n");
}

// Values that test the exactness of the text: both zeros, the edges of the
// range, subnormals, and one whose shortest text misleads a double.
const std::vector<float> kAwkwardValues = {
    0.0F,
    -0.0F,
    FLT_MAX,
    -FLT_MAX,
    FLT_MIN,
    std::numeric_limits<float>::denorm_min(),
    -std::numeric_limits<float>::denorm_min(),
    std::bit_cast<float>(0x15ae43fdU),
    16777216.0F,
    0.1F,
    -123456.789F,
    1e-30F,
    7.0F,
};

class ImportedFile : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(ImportedFile, ExportThenImportGivesTheProgramsBytes) {
  // The list with a result, as the program may have saved it; the imported
  // file holds the same values and no result.
  auto list = listOf(kAwkwardValues);
  writeProgramFile(dir_.file("PLAIN.TMF"), *list);
  list->resultValid = 1;
  list->resultSum = 5;
  list->resultDivideCount = 2;
  list->bandCounts[1] = 3;
  for (bool csv : {false, true}) {
    SCOPED_TRACE(csv ? "CSV" : "text");
    const std::string target = dir_.file(csv ? "CSV.TMF" : "TEXT.TMF");
    writeDataFileOf(target, importValues(exportValues(*list, csv), "exported"));
    EXPECT_EQ(fileBytes(target), fileBytes(dir_.file("PLAIN.TMF")));
  }
}

TEST_F(ImportedFile, AFullListAndAReplacedLongerFile) {
  std::vector<float> values;
  for (int i = 1; i <= kListCapacity; ++i) values.push_back(static_cast<float>(i) / 7.0F);
  writeProgramFile(dir_.file("FULL.TMF"), *listOf(values));
  writeDataFileOf(dir_.file("NEW.TMF"), values);
  EXPECT_EQ(fileBytes(dir_.file("NEW.TMF")), fileBytes(dir_.file("FULL.TMF")));

  // A shorter list over the long file leaves none of the old bytes behind.
  writeProgramFile(dir_.file("SHORT.TMF"), *listOf({1, 2}));
  writeDataFileOf(dir_.file("NEW.TMF"), {1, 2});
  EXPECT_EQ(fileBytes(dir_.file("NEW.TMF")), fileBytes(dir_.file("SHORT.TMF")));
}

ssize_t diskFull(int, const void*, std::size_t, off_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(ImportedFile, AFailedWriteLeavesNoNewFileAndTheOldOneWhole) {
  writeProgramFile(dir_.file("OLD.TMF"), *listOf({1, 2, 3}));
  const auto old = fileBytes(dir_.file("OLD.TMF"));
  {
    testing::OsCallsGuard guard;
    osCalls().pwrite = diskFull;
    for (const char* name : {"NEW.TMF", "OLD.TMF"}) {
      SCOPED_TRACE(name);
      try {
        writeDataFileOf(dir_.file(name), {4, 5});
        ADD_FAILURE() << "the write did not fail";
      } catch (const ToolError& error) {
        EXPECT_EQ(error.message,
                  dir_.file(name) + ": cannot write the data file: No space left on device");
      }
    }
  }
  EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string>{"OLD.TMF"});
  EXPECT_EQ(fileBytes(dir_.file("OLD.TMF")), old);
}

}  // namespace
}  // namespace tallimor
