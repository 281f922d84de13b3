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

#include "support/os_calls_guard.h"
#include "support/temp_dir.h"
#include "system/os_calls.h"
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

// The form a refusal expects of a number with a decimal point.
const std::string kPointNumber = "expected a number such as 72.5, -3, 1,250.5 or 1.5E+02";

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

TEST(ImportValues, RefusalsNameTheLineTheFieldAndTheFormExpected) {
  const std::string notANumber = " is not a number (field 1; " + kPointNumber + ")";
  const std::string beyond =
      " is beyond the single-precision range (field 1; expected a number of at most "
      "3.402823E+38 in size)";
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"1\nabc\n3\n", "in.txt:2: \"abc\"" + notANumber},
      {"1\n\n1e39\n", "in.txt:3: \"1e39\"" + beyond},
      {"-3.5e38\n", "in.txt:1: \"-3.5e38\"" + beyond},
      {"1,5\n",
       "in.txt:1: \"1,5\" is not a number (fields 1 and 2 of a line split at its comma; give "
       "--decimal-comma if it is one number with a decimal comma, or --column 1 or --column 2 "
       "for one of two columns)"},
      {"1 2\n", "in.txt:1: \"1 2\"" + notANumber},
      {"\"5\"\n", "in.txt:1: \"\"5\"\"" + notANumber},  // quotes only in CSV
      {"value\n1\nvalue\n", "in.txt:3: \"value\"" + notANumber},
      {"value\n1,2\n", "in.txt:2: \"1,2\" is not a number (field 1; " + kPointNumber +
                           "; give --decimal-comma for decimal commas)"},
      {"1\x01\n", "in.txt:1: \"1?\"" + notANumber},
      {std::string(50, 'x'), "in.txt:1: \"" + std::string(40, 'x') + "...\"" + notANumber},
      {"", "in.txt: no values to import"},
      {"\n \r\n", "in.txt: no values to import"},
      {"value\n", "in.txt: no values to import"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(refusalOf(c.input), c.message);
  }
}

// The options of an import with one of them given.
ImportOptions columnOption(const std::string& column) {
  ImportOptions options;
  options.column = column;
  return options;
}
ImportOptions commaOption() {
  ImportOptions options;
  options.decimalComma = true;
  return options;
}
ImportOptions skipEmptyOption() {
  ImportOptions options;
  options.skipEmpty = true;
  return options;
}

// The text of a spreadsheet's CSV kept among the tests' data.
std::string spreadsheetFile(const std::string& name) {
  const testing::Bytes bytes = fileBytes(TALLIMOR_TEST_DATA "/spreadsheets/" + name);
  return std::string(bytes.begin(), bytes.end());
}

TEST(ImportSpreadsheet, ReadsTheCsvThatSpreadsheetsWrite) {
  const struct {
    const char* file;  // in the tests' data, or none for the input
    std::string input;
    ImportOptions options;
    std::vector<float> values;
    std::vector<std::size_t> skipped;
  } cases[] = {
      // Semicolons, quoted names, decimal commas found without the option.
      {"libreoffice-de.csv", "", {}, {72.5F, 80, 65.25F, -0.5F}, {}},
      // A byte order mark, CR LF, a trailing semicolon, an absent pupil
      // left out (line 3) and an empty row.
      {"excel-de-absent.csv", "", skipEmptyOption(), {72.5F, 91, 58.75F}, {3}},
      // Commas between fields, thousands separators in quoted fields.
      {"excel-us.csv", "", {}, {1250.5F, 980, 12000}, {}},
      // The column named or numbered among two of numbers; a quoted name
      // holding a line end.
      {"gnumeric.csv", "", columnOption("test 1"), {72.5F, 64, 88, 59}, {}},
      {"gnumeric.csv", "", columnOption("TEST 2"), {81, 70.25F, 93.5F, 61}, {}},
      {"gnumeric.csv", "", columnOption("2"), {72.5F, 64, 88, 59}, {}},
      // Tabs between fields, a tab inside quotes.
      {"libreoffice-tab.tsv", "", {}, {72.5F, 15, 33}, {}},
      // Points, blanks and no-break spaces between thousands.
      {"libreoffice-de-thousands.csv", "", commaOption(), {1250.5F, 980, 12345.75F, 2000}, {}},
      {nullptr, "72,5\n-1\n1,5E+02\n", commaOption(), {72.5F, -1, 150}, {}},
      {nullptr, "Mark;\n7;\n8,5;\n", {}, {7, 8.5F}, {}},
      {nullptr, "3,72.5\n4,80\n", columnOption("2"), {72.5F, 80}, {}},
      {nullptr, "1,5\n", columnOption("1"), {1}, {}},
      {nullptr, "Name;Mark\nAnna;72.5\nBen;1,250.5\n", {}, {72.5F, 1250.5F}, {}},
      {nullptr, "Mark\n\"7\"\n", {}, {7}, {}},
      {nullptr, "value\n1,250.5\n", {}, {1250.5F}, {}},
      {nullptr, "abc\n5\n", {}, {5}, {}},  // a header of one field
      // Absent pupils before the first mark: their column is known from it.
      {nullptr, "Name;Mark;Remark\nAnna;;\nBen;;ill\nCem;72;\n", skipEmptyOption(), {72}, {2, 3}},
      // Commas between fields and decimal commas in quotes, told by the
      // numbers or by the option, which also reads a line without a header.
      {nullptr, "Name,Mark\nAnna,\"73,5\"\nBen,\"61,0\"\nCem,80\n", {}, {73.5F, 61, 80}, {}},
      {nullptr, "Name,Mark\nAnna,\"73,5\"\nBen,\"61,0\"\n", commaOption(), {73.5F, 61}, {}},
      {nullptr, "\"Anna\",\"73,5\"\nBen,\"1.061,0\"\n", commaOption(), {73.5F, 1061}, {}},
      // "1,250" is told by a later number, a decimal comma or a point.
      {nullptr, "Name,Mark\nAnna,\"1,250\"\nBen,\"73,5\"\n", {}, {1.25F, 73.5F}, {}},
      {nullptr, "Name,Mark\nAnna,\"1,250\"\nBen,72.5\n", {}, {1250, 72.5F}, {}},
      // Tabs, and a lone column quoted for its comma.
      {nullptr, "Name\tMark\nAnna\t73,5\nBen\t61\n", {}, {73.5F, 61}, {}},
      {nullptr, "value\n\"72,5\"\n-1\n", {}, {72.5F, -1}, {}},
      // Export's own decimal-comma CSV: the value, not the position.
      {nullptr, "n;value\n1;7\n2;72,5\n", {}, {7, 72.5F}, {}},
      // A column whose header is empty is not the values'.
      {nullptr, "Name;;Mark\nAnna;3;72\n", {}, {72}, {}},
      {nullptr, "Name;;Mark\nAnna;3;72\n", columnOption("2"), {3}, {}},
      // Line ends of CR alone, as old Macs wrote them.
      {nullptr, "Name;Mark\rAnna;72,5\r\rBen;80\r", {}, {72.5F, 80}, {}},
      {nullptr, "\"Name\rof pupil\";Mark\r\nAnna;1\rBen;2\nCem;3", {}, {1, 2, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : c.input);
    ValueImport import("in.csv", c.options);
    import.take(c.file ? spreadsheetFile(c.file) : c.input);
    EXPECT_EQ(bitsOf(import.finish()), bitsOf(c.values));
    EXPECT_EQ(import.skippedLines(), c.skipped);
  }
}

TEST(ImportSpreadsheet, RefusalsNameTheLineTheFieldAndTheFormExpected) {
  const std::string commaNumber =
      "expected a number with a decimal comma such as 72,5, -3, 1.250,5 or 1,5E+02";
  const struct {
    std::string input;
    ImportOptions options;
    std::string message;
  } cases[] = {
      {spreadsheetFile("excel-de-absent.csv"),
       {},
       "in.txt:3: field 2 is empty (" + commaNumber +
           "; give --skip-empty to leave out the lines of empty cells)"},
      {"Name;Mark\nAnna;72,5\nBen;1.250,5\n",
       {},
       "in.txt:3: \"1.250,5\" is not a number (field 2; " + commaNumber +
           "; give --decimal-comma where points separate thousands)"},
      {"Name,Mark\nAnna,72,5\n",
       {},
       "in.txt:2: field 3 \"5\" stands beyond the header's 2 fields (expected at most 2 fields a "
       "line; give --decimal-comma for decimal commas)"},
      {"Name;Mark\nAnna;abc\n",
       {},
       "in.txt:2: no field of the 2 is a number (" + kPointNumber +
           " in one of them; give --column N or --column NAME for the field of the values)"},
      {"value\n1,500\n",
       {},
       "in.txt:2: \"1,500\" is not a number (field 1; " + kPointNumber +
           "; give --decimal-comma for decimal commas)"},
      {"13\n12,5\n",
       {},
       "in.txt:2: \"12,5\" is not a number (field 1; " + kPointNumber +
           "; give --decimal-comma for decimal commas)"},
      {"Name\tMark\nAnna\t1e39\n",
       {},
       "in.txt:2: \"1e39\" is beyond the single-precision range (field 2; expected a number of "
       "at most 3.402823E+38 in size)"},
      {"Name;Mark\n1;2\n", columnOption("Note"),
       "in.txt:1: --column \"Note\": no field of the header has that name (expected one of "
       "\"Name\", \"Mark\")"},
      {"Name;Mark\n1;2\n", columnOption("3"),
       "in.txt:1: --column 3: the header has 2 fields (expected a number from 1 to 2 or a name of "
       "the header)"},
      {"1;2\n", columnOption("Mark"),
       "in.txt: --column \"Mark\": the input has no header line to name its fields (expected a "
       "field's number from 1)"},
      // A field no line of at most 1024 characters reaches, named as typed.
      {"1;2\n", columnOption("1026"),
       "in.txt: --column 1026: no line holds that many fields (a line has at most 1024 "
       "characters)"},
      {"1;2\n", columnOption("99999999999999999999"),
       "in.txt: --column 99999999999999999999: no line holds that many fields (a line has at "
       "most 1024 characters)"},
      {"Name;Mark\n", {}, "in.txt: no values to import"},
      {"Name;Mark;Remark\nAnna;;\nBen;;ill\nCem;72;\n",
       {},
       "in.txt:2: field 2 is empty (" + kPointNumber +
           "; give --skip-empty to leave out the lines of empty cells)"},
      {"Name;Mark\nAnna;\nBen;\n", skipEmptyOption(),
       "in.txt:2: no field of the 2 is a number (" + kPointNumber +
           " in one of them; give --column N or --column NAME for the field of the values)"},
      {"1,25\n1.5\n", commaOption(),
       "in.txt:2: \"1.5\" is not a number (field 1; " + commaNumber + ")"},
      // More than one column could hold the values.
      {spreadsheetFile("gnumeric.csv"),
       {},
       "in.txt:2: the columns \"Test 1\" and \"Test 2\" both hold a number (give --column NAME "
       "or --column N for the column of the values)"},
      {"Nr;Name;A;B\n1;x;2;3\n",
       {},
       "in.txt:2: the columns \"Nr\", \"A\" and \"B\" all hold a number (give --column NAME or "
       "--column N for the column of the values)"},
      {"3,72.5\n4,80\n",
       {},
       "in.txt:1: fields 1 and 2 both hold a number (give --column N for the field of the "
       "values)"},
      {"Name;;Remark\nAnna;72;ok\n",
       {},
       "in.txt:2: field 2 holds a number but its header is empty (give --column 2 if it holds "
       "the values)"},
      // A decimal comma split into two fields, as gnumeric saves "1;71,5"
      // again with semicolons.
      {"n;value;\r\n1;71;5\r\n2;25;\r\n",
       {},
       "in.txt:2: field 3 \"5\" stands beyond the header's 2 fields (expected at most 2 fields a "
       "line)"},
      {"n;value;\r\n1;71;5\r\n2;25;\r\n", commaOption(),
       "in.txt:2: field 3 \"5\" stands beyond the header's 2 fields (expected at most 2 fields a "
       "line)"},
      {"Name,Mark\nAnna,73,5\n", commaOption(),
       "in.txt:2: field 3 \"5\" stands beyond the header's 2 fields (expected at most 2 fields a "
       "line; between commas a number with a decimal comma stands in quotes)"},
      // Nothing tells whether "1,250" holds a thousands comma or a decimal one.
      {"Name,Mark\nAnna,\"1,250\"\nBen,80\n",
       {},
       "in.txt:2: \"1,250\" may have a thousands comma or a decimal comma (field 2; no number of "
       "the input has a point or a decimal comma to tell; give --decimal-comma for a decimal "
       "comma, or write it without the comma)"},
      {"Name,Mark\nAnna,\"73,5\"\nBen,72.5\n",
       {},
       "in.txt:3: \"72.5\" is not a number (field 2; " + commaNumber +
           "; give --decimal-comma where points separate thousands)"},
      // An exponent needs digits.
      {"value\n1e\n", {}, "in.txt:2: \"1e\" is not a number (field 1; " + kPointNumber + ")"},
      {"Name;Mark\nAnna;2,5E+\n",
       {},
       "in.txt:2: no field of the 2 is a number (" + kPointNumber +
           " in one of them; give --column N or --column NAME for the field of the values)"},
      // Line numbers count CR, LF and CR LF line ends alike.
      {"1\r2\r\n\nx\n", {}, "in.txt:4: \"x\" is not a number (field 1; " + kPointNumber + ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    try {
      importValues(c.input, "in.txt", c.options);
      ADD_FAILURE() << "taken";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.message, c.message);
    }
  }
}

TEST(ImportSpreadsheet, LinesThatAreNotUtf8AreReadAsWindows1252) {
  const std::string latin1 =
      "Name;Pr\xFC"
      "fung\nAnna M\xFCller;72,5\n";
  const std::string utf8 =
      "Name;Pr\xC3\xBC"
      "fung\nAnna;80\n";
  const struct {
    const std::string& input;
    std::string column;  // as typed in UTF-8 or in Windows-1252
    float value;
    bool windows1252;
  } cases[] = {
      {latin1,
       "Pr\xC3\xBC"
       "fung",
       72.5F, true},
      {latin1,
       "PR\xFC"
       "FUNG",
       72.5F, true},
      {utf8,
       "pr\xFC"
       "fung",
       80, false},
      {utf8,
       "Pr\xC3\xBC"
       "fung",
       80, false},
      // A capital beyond ASCII names the same column as its small letter.
      {utf8,
       "PR\xC3\x9C"
       "FUNG",
       80, false},
      {latin1,
       "PR\xC3\x9C"
       "FUNG",
       72.5F, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ValueImport import("in.csv", columnOption(c.column));
    import.take(c.input);
    EXPECT_EQ(import.finish(), std::vector<float>{c.value});
    EXPECT_EQ(import.readWindows1252(), c.windows1252);
  }
  // Refusals quote the names in UTF-8, the signs of 0x80 to 0x9F too.
  try {
    importValues("\x8Aimon;\x80;\x81\n1;2;3\n", "in.txt", columnOption("Mark"));
    ADD_FAILURE() << "taken";
  } catch (const ToolError& error) {
    EXPECT_EQ(error.message,
              "in.txt:1: --column \"Mark\": no field of the header has that name (expected one of "
              "\"\xC5\xA0imon\", \"\xE2\x82\xAC\", \"\xEF\xBF\xBD\")");
  }
}

TEST(ValueImport, LineEndsSplitBetweenPiecesEndOneLine) {
  // A CR LF whose LF comes in the next piece, and a CR alone before a line.
  for (const auto& pieces :
       {std::vector<std::string>{"1\r", "\nx\n"}, std::vector<std::string>{"1\r", "x\r\n"},
        std::vector<std::string>{"1\r", "", "\n", "x"}}) {
    SCOPED_TRACE(pieces.front() + pieces.back());
    ValueImport import("in.txt");
    try {
      for (const std::string& piece : pieces) import.take(piece);
      import.finish();
      ADD_FAILURE() << "taken";
    } catch (const ToolError& error) {
      EXPECT_TRUE(error.message.starts_with("in.txt:2: \"x\" is not a number")) << error.message;
    }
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
  EXPECT_EQ(exportValues(*list, {}), "12.5\n-1\n2\n0.1\n");
  EXPECT_EQ(exportValues(*list, {.csv = true}), "value\n12.5\n-1\n2\n0.1\n");
  // Slots past the count are not part of the list.
  list->DataList[5] = 99;
  EXPECT_EQ(exportValues(*list, {}), "12.5\n-1\n2\n0.1\n");
  EXPECT_EQ(exportValues(*listOf({}), {}), "");
  EXPECT_EQ(exportValues(*listOf({}), {.csv = true}), "value\n");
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
  list->result.resultValid = 1;
  list->result.resultSum = 5;
  list->result.resultDivideCount = 2;
  list->result.bandCounts[1] = 3;
  for (bool csv : {false, true}) {
    SCOPED_TRACE(csv ? "CSV" : "text");
    const std::string target = dir_.file(csv ? "CSV.TMF" : "TEXT.TMF");
    writeDataFileOf(target, importValues(exportValues(*list, {.csv = csv}), "exported"));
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
