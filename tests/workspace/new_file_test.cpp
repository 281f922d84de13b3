// What start-up and New leave in the Workspace, and what New keeps.
#include "workspace/new_file.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallimor {
namespace {

// The fields are first given values that differ from what New leaves, so a field it skips is
// noticed, and so is a kept setting it overwrites.
TEST(NewFile, ClearsTheListAndItsResultButKeepsSettingsAndSlotZero) {
  auto ws = std::make_unique<Workspace>();
  initialiseWorkspace(*ws);
  EXPECT_EQ(ws->printing.printColumns[1], 1);
  EXPECT_EQ(ws->printing.printColumns[2], 27);
  EXPECT_EQ(ws->printing.printColumns[3], 53);
  EXPECT_EQ(ws->fileName, "");
  EXPECT_EQ(ws->printing.printMode, "");

  // Slot zero gets a value of its own, 4 against 9 elsewhere, to show that clearing starts at slot
  // 1.
  ws->DataList[0] = 4;
  for (std::size_t i = 1; i < ws->DataList.size(); ++i) ws->DataList[i] = 9;
  ws->dataCount = 10000;
  ws->result.resultValid = 1;
  ws->result.resultSum = 5;
  ws->result.resultAverage = 2;
  ws->result.resultAboveCount = 3;
  ws->result.resultBelowCount = 4;
  ws->result.resultDivideCount = 21;
  ws->result.bandCounts.fill(7);
  ws->status.text = " Input right .";
  ws->status.colour = StatusColour::Green;
  ws->fileName = "MARKS.tmf";
  ws->filePath = "C:\\DATA\\";
  ws->divideThresholds[1] = 90;
  ws->printing.printMode = "3";
  ws->printing.headlinePrinting = "y";
  ws->typedLine = "file";

  newFile(*ws);
  EXPECT_EQ(ws->DataList[0], 4);
  EXPECT_EQ(ws->DataList[1], 0);
  // Slot 10020 lies past the 10000 values a list can hold. New must clear the spare slots too, not
  // just those up to dataCount.
  EXPECT_EQ(ws->DataList[10020], 0);
  EXPECT_EQ(ws->dataCount, 0);
  EXPECT_EQ(ws->result.resultValid, 0);
  EXPECT_EQ(ws->result.resultSum, 0);
  EXPECT_EQ(ws->result.resultAverage, 0);
  EXPECT_EQ(ws->result.resultAboveCount, 0);
  EXPECT_EQ(ws->result.resultBelowCount, 0);
  EXPECT_EQ(ws->result.resultDivideCount, 0);
  for (int band = 1; band <= kMaxBands; ++band) EXPECT_EQ(ws->result.bandCounts[band], 0) << band;
  EXPECT_EQ(ws->status.text, "");
  EXPECT_EQ(ws->status.colour, StatusColour::Black);
  // Start-up leaves the name empty; only New puts in the text that the main screen shows for an
  // unnamed list.
  EXPECT_EQ(ws->fileName, "No name");
  EXPECT_EQ(ws->filePath, "");
  EXPECT_EQ(ws->fileHeader(), "KVB VRNK PROGRAM FILE");
  // From here on come the values that must outlive New: thresholds, printing options and the line
  // last typed.
  EXPECT_EQ(ws->divideThresholds[1], 90);
  EXPECT_EQ(ws->printing.printMode, "3");
  EXPECT_EQ(ws->printing.headlinePrinting, "y");
  EXPECT_EQ(ws->typedLine, "file");
}

}  // namespace
}  // namespace tallimor
