// A program run for the edit screens: a named list of given values, and
// ways to look at the list and at what the screens showed.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "edit/edit_menu.h"
#include "support/program_run.h"

namespace tallimor {

struct EditRun : ProgramRun {
  explicit EditRun(std::initializer_list<float> values = {}) {
    ws.fileName = "MARKS.TMF";
    for (float value : values) ws.DataList[static_cast<std::size_t>(++ws.dataCount)] = value;
  }

  // A list of count values 1, 2, 3, ...
  void fill(int count) {
    ws.dataCount = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i)
      ws.DataList[static_cast<std::size_t>(i)] = static_cast<float>(i);
  }

  // Runs the Edit menu as the main loop does.
  void menu() { screen(editMenu); }

  // Values 1 to dataCount.
  std::vector<float> list() const {
    return {ws.DataList.begin() + 1, ws.DataList.begin() + 1 + ws.dataCount};
  }

  // The first row of the last frame that reads text, or 0.
  int rowOf(const std::string& text) const {
    for (int r = 1; r <= kScreenRows; ++r) {
      if (row(r) == text) return r;
    }
    return 0;
  }

  // Whether any frame shown so far had a row reading text.
  bool everShown(const std::string& text) const {
    for (const TextScreen& frame : device.frames) {
      for (int r = 1; r <= kScreenRows; ++r) {
        if (rowText(frame, r) == text) return true;
      }
    }
    return false;
  }

  // Whether the last frame is the Edit menu.
  bool atEditMenu() const {
    return row(2) ==
               " ------------------------------- Edit Data ---------------------------------" &&
           row(10) == " Input number to choose.";
  }
};

}  // namespace tallimor
