// The screen model's printing rules.
#include "console/text_screen.h"

#include <algorithm>

#include "console/print_rules.h"

namespace tallimor {

TextScreen::TextScreen() { clear(); }

void TextScreen::clear() {
  for (int r = 0; r < kTextRows; ++r) {
    cells_[static_cast<std::size_t>(r)].fill(Cell{' ', fg_, bg_});
  }
  row_ = 1;
  column_ = 1;
  pending_ = false;
}

// A row outside 1 to 25 is pulled to the nearer end, so row 25 can be reached here though output
// never writes it. A negative column counts as 0.
void TextScreen::moveTo(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  if (column > 0) {
    column_ = std::clamp(column, 1, kScreenColumns);
    pending_ = false;
  } else if (pending_) {
    // After a full row the cursor has passed on to column 1.
    column_ = 1;
    pending_ = false;
  }
}

void TextScreen::scrollUp() {
  // Rows 2 to 24 move up by one; row 25 is outside the moved range and keeps its content.
  std::move(cells_.begin() + 1, cells_.begin() + kTextRows, cells_.begin());
  // Row 24 still holds its old text after the move, so it is blanked in the current colours.
  cells_[kTextRows - 1].fill(Cell{' ', fg_, bg_});
  ++scrollCount_;
}

void TextScreen::lineEnd() {
  pending_ = false;
  column_ = 1;
  if (row_ >= kTextRows) {
    // Output never reaches row 25: a line end on row 24 (or below) scrolls.
    row_ = kTextRows;
    scrollUp();
  } else {
    ++row_;
  }
}

void TextScreen::putChar(std::uint8_t ch) {
  // The wrap after column 80 waits for the next character: 80 characters from column 1 stay on
  // their row, and the 81st goes to column 1 of the next.
  if (pending_) lineEnd();
  // After a moveTo to row 25 the character lands in row 24 instead.
  if (row_ > kTextRows) row_ = kTextRows;
  cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
      Cell{ch, fg_, bg_};
  if (column_ == kScreenColumns) {
    pending_ = true;
  } else {
    ++column_;
  }
}

void TextScreen::writeRaw(std::string_view text) {
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
}

void TextScreen::printText(std::string_view text, Ending ending) {
  printByFitRule(*this, text, ending);
}

void TextScreen::nextZone() { moveToNextZone(*this); }

void TextScreen::tabTo(int column) { tabOnLine(*this, column); }

std::string TextScreen::rowText(int row) const {
  const auto& cells = cells_[static_cast<std::size_t>(row - 1)];
  std::string text(cells.size(), ' ');
  for (std::size_t c = 0; c < cells.size(); ++c) text[c] = static_cast<char>(cells[c].ch);
  return text;
}

}  // namespace tallimor
