// The printers that are files, on a disk that fails any call and loses its
// power at any change. file: appends the job to what the file holds: the
// old contents stay whole, a failure is told by its code, and what reaches
// the file is the job's beginning, never a mix. pdf: keeps the job's bytes
// in a file beside its target until the report program draws them: that
// file never stays behind and the old PDF is never touched on the way.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "durability/durability_run.h"
#include "printing/print_spooler.h"

namespace tallimor {
namespace {

using testing::bytesOf;
using testing::DiskBytes;
using testing::kDrive;
using testing::onDrive;
using testing::SimulatedDisk;

const std::string kOldPrintout = "old printout\n";
const std::string kPageOne = "page one\f";
const std::string kPageTwo = "page two\f";

// Whether the bytes are the old printout followed by the start of the job.
bool oldThenPartOfTheJob(const std::optional<DiskBytes>& bytes) {
  const std::string all = kOldPrintout + kPageOne + kPageTwo;
  return bytes && bytes->size() >= kOldPrintout.size() && bytes->size() <= all.size() &&
         std::equal(bytes->begin(), bytes->end(), all.begin());
}

// A print job of two pages to TALLIMOR_PRINTER=file:PRN.TXT, which holds an
// earlier printout.
struct FilePrinterRun {
  FilePrinterRun() {
    disk.makeDirectory(kDrive);
    disk.putFile(onDrive("PRN.TXT"), bytesOf(kOldPrintout));
  }
  void act() {
    PrintSpooler spooler({PrinterDestination::Kind::File, onDrive("PRN.TXT")});
    code = spooler.send(kPageOne);
    if (code == 0) code = spooler.send(kPageTwo);
    if (code == 0) code = spooler.endJob();
  }
  void check(int error) {
    const auto bytes = disk.bytesOf(onDrive("PRN.TXT"));
    if (code == 0) {
      EXPECT_EQ(bytes, bytesOf(kOldPrintout + kPageOne + kPageTwo));
    } else {
      EXPECT_TRUE(oldThenPartOfTheJob(bytes)) << "the old printout stays whole";
    }
    EXPECT_TRUE(code == 0 || (error != 0 && error != EINTR)) << "an interrupted call is made again";
    EXPECT_EQ(disk.namesIn(kDrive), std::vector<std::string>{"PRN.TXT"});
    EXPECT_EQ(disk.openHandles(), 0);
  }
  void checkAfterPowerLoss() { EXPECT_TRUE(oldThenPartOfTheJob(disk.bytesOf(onDrive("PRN.TXT")))); }

  SimulatedDisk disk;
  int code = 0;
};

TEST(FilePrinterOnAFailingDisk, KeepsTheOldPrintoutWhole) {
  testing::failEachCallInTurn<FilePrinterRun>();
}
TEST(FilePrinterThroughAPowerLoss, KeepsTheOldPrintoutWhole) {
  testing::cutPowerAtEachChange<FilePrinterRun>();
}

// A print job to TALLIMOR_PRINTER=pdf:OUT.pdf, over an earlier PDF, where
// the report program that would draw it is not to be found: the job fails
// at its end, with nothing left of it.
struct PdfPrinterRun {
  PdfPrinterRun() {
    disk.makeDirectory(kDrive);
    disk.putFile(onDrive("OUT.pdf"), bytesOf("%PDF-old"));
  }
  void act() {
    PrintSpooler spooler({PrinterDestination::Kind::Pdf, onDrive("OUT.pdf")});
    code = spooler.send(kPageOne);
    if (code == 0) code = spooler.endJob();
  }
  void check(int) {
    EXPECT_NE(code, 0) << "a printout nobody drew is told failed";
    EXPECT_EQ(disk.bytesOf(onDrive("OUT.pdf")), bytesOf("%PDF-old"));
    // Only a removal that itself failed leaves the kept bytes behind.
    if (disk.failedCall() != "unlink") {
      EXPECT_EQ(disk.namesIn(kDrive), std::vector<std::string>{"OUT.pdf"}) << "nothing kept behind";
    }
    EXPECT_EQ(disk.openHandles(), 0);
  }
  void checkAfterPowerLoss() { EXPECT_EQ(disk.bytesOf(onDrive("OUT.pdf")), bytesOf("%PDF-old")); }

  SimulatedDisk disk;
  int code = 0;
};

TEST(PdfPrinterOnAFailingDisk, LeavesNothingBehind) {
  testing::failEachCallInTurn<PdfPrinterRun>();
}
TEST(PdfPrinterThroughAPowerLoss, LeavesTheOldPdfWhole) {
  testing::cutPowerAtEachChange<PdfPrinterRun>();
}

}  // namespace
}  // namespace tallimor
