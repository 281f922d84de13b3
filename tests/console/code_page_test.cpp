// Console text to and from UTF-8, as names cross into the file system.
#include "console/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace tallimor {
namespace {

TEST(CodePage, ConsoleTextToUtf8) {
  const struct {
    std::string console, utf8;
  } cases[] = {
      {"MARKS.tmf", "MARKS.tmf"},
      {"ZO\x89.tmf", "ZO\xC3\xAB.tmf"},          // ë
      {"\xC9\xCD", "\xE2\x95\x94\xE2\x95\x90"},  // ╔═
      {"\xFF", "\xC2\xA0"},                      // the no-break space, the last byte
      {"\x80", "\xC3\x87"},                      // Ç, the first
  };
  for (const auto& c : cases) EXPECT_EQ(utf8FromConsoleText(c.console), c.utf8) << c.console;
}

TEST(CodePage, Utf8ToConsoleTextWithQuestionMarksForTheRest) {
  const struct {
    const char* what;
    std::string utf8, console;
  } cases[] = {
      {"ASCII", "a b/C.TMF", "a b/C.TMF"},
      {"in the code page", "ZO\xC3\xAB.TMF", "ZO\x89.TMF"},
      {"not in it", "ZO\xC3\x8B.TMF", "ZO?.TMF"},       // Ë
      {"three bytes, not in it", "\xE2\x82\xAC", "?"},  // €
      {"four bytes", "\xF0\x9F\x98\x80!", "?!"},
      {"a stray byte", "A\xFF", "A?"},
      {"a lone continuation",
       "\xAB"
       "A",
       "?A"},
      {"cut short", "A\xC3", "A?"},
      {"cut short before ASCII",
       "\xE2\x95"
       "A",
       "??A"},
      {"overlong", "\xC0\xAF", "??"},
      {"a surrogate", "\xED\xA0\x80", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
  };
  for (const auto& c : cases) EXPECT_EQ(consoleTextFromUtf8(c.utf8), c.console) << c.what;
}

// Every byte of the upper half comes back as itself: the table gives each
// one a character of its own.
TEST(CodePage, EveryUpperByteRoundTrips) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string console(1, static_cast<char>(byte));
    EXPECT_EQ(consoleTextFromUtf8(utf8FromConsoleText(console)), console) << byte;
  }
}

// Typed names are turned into capitals: the letters of the code page too,
// where it holds the capital; nothing else changes.
TEST(CodePage, CapitalsOfTheCodePagesLetters) {
  const struct {
    const char* what;
    std::string typed, capitals;
  } cases[] = {
      {"ASCII", "marks 4a.tmf", "MARKS 4A.TMF"},
      {"u with diaeresis", "klasse \x81", "KLASSE \x9A"},                             // ü Ü
      {"the pairs", "\x87\x82\x84\x86\x91\x94\xA4", "\x80\x90\x8E\x8F\x92\x99\xA5"},  // çéäåæöñ
      {"capitals stay", "\x9A\x90\x80", "\x9A\x90\x80"},
      {"no capital in the code page", "\x83\x85\x89\xA0", "\x83\x85\x89\xA0"},  // âàëá
      {"sharp s",
       "stra\xE1"
       "e",
       "STRA\xE1"
       "E"},                            // ß
      {"Greek sigma", "\xE5", "\xE4"},  // σ Σ
      {"signs and controls", "1+\x9B\x1B\x7F", "1+\x9B\x1B\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(consoleCapitals(c.typed), c.capitals) << c.what;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (consoleCapital(c) != c) {
      EXPECT_EQ(consoleSmall(consoleCapital(c)), c) << byte << ": a capital and its small letter";
    }
  }
}

// Names in UTF-8 fold alike when they differ only in the case of letters.
TEST(CodePage, CaseFoldingOfNames) {
  const struct {
    std::string a, b;
    bool alike;
  } cases[] = {
      {"KLASSE \xC3\x9C.TMF", "klasse \xC3\xBC.tmf", true},  // Ü ü
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true},      // ÉTÉ été
      {"\xC3\x82", "\xC3\xA2", true},   // Â â, though Â is not in the code page
      {"\xC5\xB8", "\xC3\xBF", true},   // Ÿ ÿ
      {"\xCE\xA3", "\xCF\x83", true},   // Σ σ
      {"\xC2\xB5", "\xCE\xBC", true},   // µ μ
      {"\xC3\x97", "\xC3\xB7", false},  // × ÷ are no letters
      {"\xC3\x9F", "SS", false},        // ß
      {"\xC3\x9C", "\xC3\xBD", false},  // Ü ý
      {"A\xFF", "a\xFF", true},         // a stray byte stays
      {"A\xFF", "a\xFE", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(caseFolded(c.a) == caseFolded(c.b), c.alike) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace tallimor
