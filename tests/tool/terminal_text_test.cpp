// Names as the command writes them to a terminal: no control character gets
// through, and the columns are those the terminal shows.
#include "tool/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tallimor {
namespace {

TEST(ShownOnTerminal, EveryControlCharacterAndStrayByteIsAQuestionMark) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"KLASSE \xC3\x9C.tmf", "KLASSE \xC3\x9C.tmf"},  // UTF-8 letters stay
      {"\xE7\x8F\xAD.TMF", "\xE7\x8F\xAD.TMF"},
      {"A\x1B[31mB", "A?[31mB"},  // C0: Esc
      {"line\nend\rtab\t", "line?end?tab?"},
      {"del\x7F", "del?"},            // DEL
      {"csi\xC2\x9B[2J", "csi?[2J"},  // C1 in UTF-8, one character
      {"nel\xC2\x85", "nel?"},
      {"raw\x9B[2J", "raw?[2J"},            // C1 as a raw byte
      {"latin1 \xDC.tmf", "latin1 ?.tmf"},  // no UTF-8
      {"cut\xE7\x8F", "cut??"},             // a character cut short
      {"overlong\xC0\x9B", "overlong??"},
      {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},  // U+00A0 is no control
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(shownOnTerminal(c.text), c.shown);
  }
}

TEST(ColumnsOf, WhatTheTerminalShowsNotTheBytes) {
  const struct {
    std::string text;
    std::size_t columns;
  } cases[] = {
      {"", 0},
      {"KLASSE U.tmf", 12},
      {"KLASSE \xC3\x9C.tmf", 12},   // Ü: two bytes, one column
      {"KLASSE U\xCC\x88.tmf", 12},  // U and a combining diaeresis
      {"\xE7\x8F\xAD.TMF", 6},       // a wide letter takes two
      {"\xF0\x9F\x98\x80", 2},       // so does an emoji
      {"\xE2\x80\xA6", 1},           // …
      {"a\x9B!", 3},                 // a stray byte shows as one mark
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(columnsOf(c.text), c.columns);
  }
  EXPECT_EQ(paddedToColumns("\xC3\x9C", 3, false), "\xC3\x9C  ");
  EXPECT_EQ(paddedToColumns("\xE7\x8F\xAD", 3, true), " \xE7\x8F\xAD");
  EXPECT_EQ(paddedToColumns("wider", 3, true), "wider");
}

}  // namespace
}  // namespace tallimor
