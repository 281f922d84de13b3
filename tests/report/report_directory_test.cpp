// The report of a directory: every data file in it, whatever the case of
// its name, a page each in the order of their names, and the count of the
// files read on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/command_output.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"
#include "tool/tool_fixtures.h"
#include "tool/tool_process.h"

namespace tallimor {
namespace {

using testing::listOf;
using testing::runToolProcess;
using testing::writeProgramFile;

// Covers a directory with two classes and then an empty one, which is an error with status 1 and
// not a report without pages.
TEST(ReportOfADirectory, DrawsEveryDataFileInItAndSaysHowManyItRead) {
  testing::TempDir dir;
  const std::string classes = dir.file("classes");
  std::filesystem::create_directory(classes);
  // The later name is written first, so the order in the PDF cannot simply be the order in which
  // the files were made.
  writeProgramFile(classes + "/class4b.TMF", *listOf({55, 90, 99.5F, 42}));
  writeProgramFile(classes + "/CLASS4A.tmf", *listOf({92, 78.5F, 64, 85}));
  // Has another ending, so it is neither counted nor complained about: the line below still says 2
  // files and the status stays 0.
  testing::writeBytes(classes + "/notes.txt", {'x'});
  const std::string pdf = dir.file("classes.pdf");
  const testing::ToolResult run = runToolProcess({"report", classes, "-o", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tallimor-tool: 2 data files read\n");
  const std::string text = testing::commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
  const std::size_t first = text.find("CLASS4A.tmf");
  // Fatal, because the position found here is where the next search starts.
  ASSERT_NE(first, std::string::npos) << text;
  // Searching onward from the first name proves the order as well as the presence of the second.
  EXPECT_NE(text.find("class4b.TMF", first), std::string::npos) << text;

  const std::string empty = dir.file("empty");
  std::filesystem::create_directory(empty);
  // The directory itself counts as the one input not read, hence "0 data files read, 1 not".
  const testing::ToolResult none = runToolProcess({"report", empty, "-o", pdf});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "tallimor-tool: " + empty +
                          ": no data file (a name ending in .TMF, in any case) in it\n"
                          "tallimor-tool: 0 data files read, 1 not\n");
}

// Entries that end in .TMF but are not classes are named on standard error, while the readable
// class is still drawn.
TEST(ReportOfADirectory, NamesTheEntriesItLeavesOutAndDrawsTheClasses) {
  testing::TempDir dir;
  const std::string classes = dir.file("classes");
  std::filesystem::create_directory(classes);
  writeProgramFile(classes + "/CLASS4A.tmf", *listOf({92, 78.5F, 64, 85}));
  // Holds the same values as the class, so only its name can be the reason it is left out.
  writeProgramFile(classes + "/TMir 1.TMF", *listOf({92, 78.5F, 64, 85}));
  std::filesystem::create_directory(classes + "/X.TMF");
  // Opening a FIFO to read waits for a writer, so the tool has to tell its type without a plain
  // blocking open.
  ASSERT_TRUE(testing::makeSpecialFile(classes + "/P.TMF", S_IFIFO));
  const std::string pdf = dir.file("classes.pdf");
  const testing::ToolResult run = runToolProcess({"report", classes, "-o", pdf});
  // The status is 1 even though a PDF is made, because some entries were left out.
  EXPECT_EQ(run.status, 1);
  // The "2 not" are the FIFO and the directory; the emergency file gets its own line but is not in
  // the count.
  EXPECT_EQ(run.err, "tallimor-tool: " + classes + "/P.TMF: left out: it is a FIFO\n" +
                         "tallimor-tool: " + classes + "/X.TMF: left out: it is a directory\n" +
                         "tallimor-tool: " + classes +
                         ": an emergency file left out (TMir 1.TMF): a copy of a list saved "
                         "after a crash, not a class; name it to read it\n" +
                         "tallimor-tool: 1 data file read, 2 not\n");
  const std::string text = testing::commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(text.find("CLASS4A.tmf"), std::string::npos) << text;
  // The emergency file is named on standard error only and must not appear in the report.
  EXPECT_EQ(text.find("TMir"), std::string::npos) << text;
}

}  // namespace
}  // namespace tallimor
