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

}  // namespace
}  // namespace tallimor
