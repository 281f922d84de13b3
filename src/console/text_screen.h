// The 80x25 colour text screen as data: cells, cursor, current colours and
// the printing rules a user can see (fit rule, line ends, scrolling of rows
// 1 to 24, 14-column print zones, tabs). It never talks to a terminal.
//
// Invariants: 1 <= row <= 25 and 1 <= column <= 80 at all times; output
// never writes row 25; a character written into column 80 leaves the cursor
// "pending" there, so a line end right after a full row moves down one row,
// not two.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallimor {

inline constexpr int kScreenRows = 25;
inline constexpr int kTextRows = 24;
inline constexpr int kScreenColumns = 80;

// One character cell: a byte of console text and its two colours (0-15).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// How a printed item ends.
enum class Ending { None, LineEnd, NextZone };

class TextScreen {
 public:
  TextScreen();

  // Fills rows 1 to 24 with blanks in the current colours; cursor to 1,1.
  void clear();
  // Moves the cursor; a column of 0 keeps the current column.
  void moveTo(int row, int column);
  void setColors(int fg, int bg) {
    fg_ = static_cast<std::uint8_t>(fg & 15);
    bg_ = static_cast<std::uint8_t>(bg & 15);
  }
  void setForeground(int fg) { fg_ = static_cast<std::uint8_t>(fg & 15); }

  // Prints text by the fit rule: a text longer than what is left of the row
  // starts on a new row unless the cursor is in column 1.
  void printText(std::string_view text, Ending ending);
  // Writes text with no fit rule (echo of typed input, command output).
  void writeRaw(std::string_view text);
  // Writes one character at the cursor and advances.
  void putChar(std::uint8_t ch);
  // Moves to column 1 of the next row, scrolling rows 1 to 24 at row 24.
  void lineEnd();
  // Moves to the start of the next 14-column zone, or a line end from
  // column 57 on.
  void nextZone();
  // Moves to the column by printing spaces; a line end first when past it.
  void tabTo(int column);

  int row() const { return row_; }
  int column() const { return pending_ ? kScreenColumns : column_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  const Cell& cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  // Columns left on the current row from the cursor on.
  int columnsLeft() const { return pending_ ? 0 : kScreenColumns - column_ + 1; }
  // How many times output has scrolled the text area since start.
  long scrollCount() const { return scrollCount_; }
  // The text of one row, trailing blanks kept (80 characters).
  std::string rowText(int row) const;

 private:
  void scrollUp();

  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool pending_ = false;
  long scrollCount_ = 0;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
};

}  // namespace tallimor
