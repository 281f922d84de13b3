// The command line of one command: the spellings of each option, operands
// mixed with options in any order, "--" ending the options, and the first
// fault of a wrong line told in its words. Each table parses many lines in
// one process, so no state of one reading leaks into the next.
#include "tool/tool_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tool/tool_error.h"

namespace tallimor {
namespace {

// The fields of a request a case looks at, in one comparable record.
struct Read {
  std::vector<std::string> files{};
  std::optional<std::string> divides{};
  std::optional<std::string> output{};
  std::optional<std::string> title{};
  std::optional<std::string> column{};
  bool csv = false;
  bool help = false;
  bool decimalComma = false;
  bool skipEmpty = false;

  bool operator==(const Read&) const = default;
};

// The request of a command line, as its fields.
Read readOf(const std::vector<std::string>& args) {
  const Request request = readRequest(args[0], args);
  return {request.files, request.divides, request.output,       request.title,    request.column,
          request.csv,   request.help,    request.decimalComma, request.skipEmpty};
}

// What a request's optional text shows in a failure: the text, or "(none)".
std::string shown(const std::optional<std::string>& text) { return text ? *text : "(none)"; }

TEST(ReadRequest, EverySpellingOfAnOptionAndOperandsAnywhere) {
  const struct {
    std::vector<std::string> args;
    Read read;
  } cases[] = {
      {{"sum", "A", "--divides", "90,80"}, {.files = {"A"}, .divides = "90,80"}},
      {{"sum", "A", "--divides=90,80"}, {.files = {"A"}, .divides = "90,80"}},
      // An empty value behind "=" is a value, refused later by what reads it.
      {{"sum", "A", "--divides="}, {.files = {"A"}, .divides = ""}},
      // Operands before, between and after the options keep their order.
      {{"sum", "--divides", "9", "A", "B", "--csv", "C"},
       {.files = {"A", "B", "C"}, .divides = "9", .csv = true}},
      // After "--" everything is an operand, a second "--" too.
      {{"sum", "A", "--", "--csv", "-h", "--"}, {.files = {"A", "--csv", "-h", "--"}}},
      // A lone "-" is an operand: standard input for import.
      {{"import", "-", "-oOUT"}, {.files = {"-"}, .output = "OUT"}},
      {{"import", "-", "-o", "OUT"}, {.files = {"-"}, .output = "OUT"}},
      {{"import", "-", "-o=OUT"}, {.files = {"-"}, .output = "OUT"}},
      {{"import", "-o", "=OUT", "-"}, {.files = {"-"}, .output = "=OUT"}},
      {{"import", "-", "--output", "OUT"}, {.files = {"-"}, .output = "OUT"}},
      {{"import", "--output=OUT", "-"}, {.files = {"-"}, .output = "OUT"}},
      {{"import", "in.csv", "-o", "-", "--column=Mark", "--decimal-comma", "--skip-empty"},
       {.files = {"in.csv"},
        .output = "-",
        .column = "Mark",
        .decimalComma = true,
        .skipEmpty = true}},
      {{"import", "in.csv", "--column", "2", "-o", "X"},
       {.files = {"in.csv"}, .output = "X", .column = "2"}},
      // The value of an option is the next argument, whatever it looks like.
      {{"report", "A", "--title", "--csv", "-o", "--"},
       {.files = {"A"}, .output = "--", .title = "--csv"}},
      {{"report", "A", "-o", "R.pdf", "--title=Class 4b"},
       {.files = {"A"}, .output = "R.pdf", .title = "Class 4b"}},
      {{"export", "A", "--csv", "--decimal-comma"},
       {.files = {"A"}, .csv = true, .decimalComma = true}},
      // Asking for help skips the checks of what is missing.
      {{"show", "-h"}, {.help = true}},
      {{"sum", "--help", "A"}, {.files = {"A"}, .help = true}},
  };
  for (const auto& c : cases) {
    const Read read = readOf(c.args);
    EXPECT_EQ(read, c.read) << testing::PrintToString(c.args) << " read as files "
                            << testing::PrintToString(read.files) << ", divides "
                            << shown(read.divides) << ", output " << shown(read.output)
                            << ", title " << shown(read.title) << ", column " << shown(read.column);
  }
}

TEST(ReadRequest, TheFirstFaultOfAWrongLineIsTold) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // Only whole option names: no abbreviations, no joined value without "=".
      {{"sum", "A", "--div", "9"}, "sum: unknown option '--div'"},
      {{"sum", "A", "--div"}, "sum: unknown option '--div'"},
      {{"sum", "A", "--div=9"}, "sum: unknown option '--div=9'"},
      {{"report", "A", "--o", "R.pdf"}, "report: unknown option '--o'"},
      {{"sum", "A", "--divides9"}, "sum: unknown option '--divides9'"},
      {{"export", "A", "--csv=yes"}, "export: unknown option '--csv=yes'"},
      {{"show", "A", "--help=1"}, "show: unknown option '--help=1'"},
      // Short options do not cluster: the whole argument is the unknown one.
      {{"show", "A", "-hx"}, "show: unknown option '-hx'"},
      {{"import", "-", "-ho", "X"}, "import: unknown option '-ho'"},
      {{"sum", "A", "-divides", "9"}, "sum: unknown option '-divides'"},
      // An option of another command is unknown to this one.
      {{"show", "A", "-o", "X"}, "show: unknown option '-o'"},
      {{"show", "A", "-oX"}, "show: unknown option '-oX'"},
      {{"show", "A", "-"}, "show: unexpected argument '-'"},
      {{"import", "-", "-o"}, "import: -o needs a value"},
      {{"import", "-", "--output"}, "import: --output needs a value"},
      {{"report", "A", "-o", "R.pdf", "--title"}, "report: --title needs a value"},
      {{"import", "-", "-o", "X", "--output=Y"}, "import: -o is given twice"},
      {{"import", "-", "--column=1", "--column", "2", "-o", "X"},
       "import: --column is given twice"},
      // The line is read in order, so the fault nearest its start is told.
      {{"show", "A", "B", "--bogus"}, "show: unexpected argument 'B'"},
      {{"sum", "A", "--bogus", "--divides"}, "sum: unknown option '--bogus'"},
      {{"sum", "--help", "--bogus"}, "sum: unknown option '--bogus'"},
      {{"show", "--", "A", "B"}, "show: unexpected argument 'B'"},
      {{"report", "A", "-o", ""}, "report: an empty file name"},
      {{"import", "-", "-o", "X", "--column="}, "import: an empty --column"},
      // The names of the bands are for the commands that show bands.
      {{"export", "A", "--grades", "A,B"}, "export: unknown option '--grades'"},
      {{"sum", "A", "--grades=A,B", "--grades", "C,D"}, "sum: --grades is given twice"},
      {{"report", "A", "-o", "R.pdf", "--grades"}, "report: --grades needs a value"},
      // A list that can never name bands is told before any file is read.
      {{"show", "A", "--grades", "A,,B"}, "--grades: an empty name in \"A,,B\""},
  };
  for (const auto& c : cases) {
    try {
      readRequest(c.args[0], c.args);
      ADD_FAILURE() << testing::PrintToString(c.args) << " was read";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.message, c.message) << testing::PrintToString(c.args);
      EXPECT_EQ(error.status, kToolUsageError) << testing::PrintToString(c.args);
    }
  }
}

}  // namespace
}  // namespace tallimor
