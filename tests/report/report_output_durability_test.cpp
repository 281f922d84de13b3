// The report program's two outputs on a disk that fails any call and loses
// its power at any change: `report -o` and the drawing of a pdf: printout.
// The old file stays whole or the new one is there whole, a failure ends
// the run with status 1 and its line, and no temporary file stays behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "durability/durability_run.h"
#include "report/canvas.h"
#include "report/report_command.h"
#include "tool/tool_files.h"

namespace tallimor {
namespace {

using testing::bytesOf;
using testing::DiskBytes;
using testing::kDrive;
using testing::onDrive;
using testing::SimulatedDisk;

const DiskBytes kOldOutput = bytesOf("the old output\n");

// The report program run once on the input, over an old output: the
// report of a data file as SVG, or a printout drawn as PDF.
template <bool printout>
struct ReportRun {
  ReportRun() {
    disk.makeDirectory(kDrive);
    if (printout) {
      disk.putFile(input, bytesOf(" Marks of class 4b\r\n 1   72.5\r\n 2   80\r\n\f"));
    } else {
      disk.putFile(input, bytesOf(dataFileBytesOf({72.5F, 80, 91})));
    }
    disk.putFile(output, kOldOutput);
    disk.onCut = [this] { endedBeforeCut = false; };
  }
  void act() {
    result = printout ? runReportCommand({"--printout", input, "-o", output})
                      : runReportCommand({"report", input, "-o", output});
    if (!disk.powerCut()) endedBeforeCut = true;
  }
  // Whether the output is a whole document of its kind.
  bool newOutputThere() const {
    const auto bytes = disk.bytesOf(output);
    if (!bytes || *bytes == kOldOutput) return false;
    const std::string text(bytes->begin(), bytes->end());
    return printout ? text.starts_with("%PDF-") && text.ends_with("%%EOF\n")
                    : text.starts_with("<?xml") && text.ends_with("</svg>\n");
  }
  void check(int error) {
    if (result.status == 0) {
      EXPECT_TRUE(newOutputThere());
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_FALSE(result.err.empty()) << "a failure says why";
      EXPECT_EQ(disk.bytesOf(output), kOldOutput) << "a failed report leaves the old file whole";
    }
    EXPECT_TRUE(result.status == 0 || (error != 0 && error != EINTR))
        << "an interrupted call is made again: " << result.err;
    EXPECT_EQ(disk.namesIn(kDrive).size(), 2U) << "nothing but the input and the output is left";
    EXPECT_EQ(disk.openHandles(), 0);
  }
  void checkAfterPowerLoss() {
    if (endedBeforeCut && result.status == 0) {
      EXPECT_TRUE(newOutputThere()) << "a report the program said it wrote outlasts the power";
    } else {
      EXPECT_TRUE(disk.bytesOf(output) == kOldOutput || newOutputThere())
          << "the old file or the new one, never a mix";
    }
  }

  SimulatedDisk disk;
  const std::string input = onDrive(printout ? "job.prn" : "marks.tmf");
  const std::string output = onDrive(printout ? "job.pdf" : "marks.svg");
  ToolRun result;
  bool endedBeforeCut = false;
};

// The drawing libraries' caches, filled by the report drawn in this
// process, are let go at the end as the report program lets them go.
class DrawingLibrariesReleased : public ::testing::Environment {
 public:
  void TearDown() override { releaseDrawingLibraries(); }
};
[[maybe_unused]] ::testing::Environment* const kReleased =
    ::testing::AddGlobalTestEnvironment(new DrawingLibrariesReleased);

TEST(ReportOutputOnAFailingDisk, ReportOverAnOldFile) {
  testing::failEachCallInTurn<ReportRun<false>>();
}
TEST(ReportOutputOnAFailingDisk, PrintoutOverAnOldPdf) {
  testing::failEachCallInTurn<ReportRun<true>>();
}
TEST(ReportOutputThroughAPowerLoss, ReportOverAnOldFile) {
  testing::cutPowerAtEachChange<ReportRun<false>>();
}
TEST(ReportOutputThroughAPowerLoss, PrintoutOverAnOldPdf) {
  testing::cutPowerAtEachChange<ReportRun<true>>();
}

}  // namespace
}  // namespace tallimor
