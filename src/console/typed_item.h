// The reading of one typed line as the single item of an input operation:
// a text, a single, a 16-bit or a 32-bit integer. Pure functions of the line;
// the console prompts again on Redo and Overflow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallimor {

// Whether a typed line gave an item, must be typed again, or holds a number
// beyond the range of its target.
enum class ItemVerdict { Ok, Redo, Overflow };

// The verdict on a typed line and, when it is Ok, the item.
template <class T>
struct ItemResult {
  ItemVerdict verdict;
  T value;
};

// Reads a text item: leading blanks skipped; a double quote at the start
// takes the text up to the next double quote or the line end; otherwise the
// text runs to the first comma or the line end, without its trailing blanks.
// Anything but blanks after the item, a comma included, asks for a Redo.
ItemResult<std::string> textItem(std::string_view line);

// Reads one number in the number syntax (blanks ignored anywhere, so "1 2" is
// 12); a line of blanks only gives 0. A line without a digit before any
// exponent, or with anything but blanks after the number, asks for a Redo; a
// value that rounds to an infinite single is an Overflow. An exponent letter
// without digits belongs to the number and adds nothing, as everywhere the
// syntax is read: "1e" and "1e+" give 1.
ItemResult<float> singleItem(std::string_view line);

// Reads one number as a 16-bit integer: the nearest integer of its value,
// halves going to the even neighbour; outside -32768 to 32767 is an Overflow.
ItemResult<std::int16_t> integerItem(std::string_view line);

// Reads one number as a 32-bit integer, rounded as for integerItem.
ItemResult<std::int32_t> longItem(std::string_view line);

}  // namespace tallimor
