// A run of the viewing and printing screens on the script device: a named
// list, the printing options, and ways to look at the frames shown and at
// the print jobs the printer got.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace tallimor {

struct ViewRun : ProgramRun {
  explicit ViewRun(std::initializer_list<float> values = {}) {
    ws.fileName = "MARKS.TMF";
    for (float value : values) ws.DataList[static_cast<std::size_t>(++ws.dataCount)] = value;
  }

  // A list of count values 1, 2, 3, ...
  void fill(int count) {
    ws.dataCount = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i) {
      ws.DataList[static_cast<std::size_t>(i)] = static_cast<float>(i);
    }
  }

  // Sets the five printing options as the settings screen stores them.
  void setOptions(const char* headline, const char* fileName, const char* numbers, const char* mode,
                  const char* result) {
    ws.printing.headlinePrinting = headline;
    ws.printing.fileNamePrinting = fileName;
    ws.printing.numberPrinting = numbers;
    ws.printing.printMode = mode;
    ws.printing.resultPrinting = result;
  }

  // Runs a screen as the main loop does; true when it returned by itself,
  // false when the keys ran out or a failure left it first.
  bool run(const Screen& body) {
    bool returned = false;
    screen([&](Console& c, Workspace& w) {
      body(c, w);
      returned = true;
    });
    return returned;
  }

  // Checks the rows of a frame (the last one without a frame index) from
  // the row first on.
  void expectRows(int first, const std::vector<std::string>& rows, const std::string& what = "",
                  int frame = -1) const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int r = first + static_cast<int>(i);
      EXPECT_EQ(frame < 0 ? row(r) : frameRow(frame, r), rows[i]) << what << " row " << r;
    }
  }

  // The first frame presented after the one at index from that has a row
  // reading text; its index, or -1.
  int frameWith(const std::string& text, int from = -1) const {
    for (std::size_t f = static_cast<std::size_t>(from + 1); f < device.frames.size(); ++f) {
      for (int r = 1; r <= kScreenRows; ++r) {
        if (rowText(device.frames[f], r) == text) return static_cast<int>(f);
      }
    }
    return -1;
  }

  // A row of a frame, trailing blanks dropped.
  std::string frameRow(int frame, int row) const {
    return rowText(device.frames[static_cast<std::size_t>(frame)], row);
  }

  // The one print job the printer got, or a failure when there is not
  // exactly one.
  std::string printout() const {
    EXPECT_EQ(device.printerJobs.size(), 1U) << "print jobs";
    EXPECT_EQ(device.printerJob, "") << "a job left open";
    return device.printerJobs.empty() ? std::string() : device.printerJobs.front();
  }
};

// Printer lines, each ended by CR LF.
inline std::string printerLines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace tallimor
