// Lines for the terminal outside the screens: names from files shown as the
// screens show them, with no byte that a terminal takes as a control.
#include "console/terminal_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace tallimor {
namespace {

// The first control a terminal would act on in UTF-8 text: a C0 byte
// other than the line end, DEL, or a C1 control written in UTF-8 (C2 80 to
// C2 9F); npos when there is none.
std::size_t firstControl(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return i;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return i;
    }
  }
  return std::string::npos;
}

TEST(TerminalLines, ConsoleTextIsShownAsOnTheScreens) {
  const struct {
    const char* what;
    std::string console, shown;
  } cases[] = {
      {"a title sequence", "A\x1B]2;T-NM\x07", "A ]2;T-NM "},
      {"DEL and a line end", "A\x7F\nB", "A  B"},
      {"letters of the code page", "KLASSE \x9A.TMF", "KLASSE \xC3\x9C.TMF"},  // Ü
      // Bytes a terminal of 8-bit controls would take as CSI and OSC are
      // characters of the code page here.
      {"the C1 bytes", "\x9B\x9D", "\xC2\xA2\xC2\xA5"},             // ¢¥
      {"C1 written in UTF-8", "\xC2\x9B", "\xE2\x94\xAC\xC2\xA2"},  // ┬¢
  };
  for (const auto& c : cases) EXPECT_EQ(utf8AsShown(c.console), c.shown) << c.what;
}

TEST(TerminalLines, ControlsBecomeBlanksAndBrokenBytesQuestionMarks) {
  const struct {
    const char* what;
    std::string utf8;
    std::string onUtf8;    // on a terminal that takes UTF-8
    std::string onLegacy;  // on one that does not
  } cases[] = {
      {"plain lines", "Saved as\n TMir 1.TMF", "Saved as\n TMir 1.TMF", "Saved as\n TMir 1.TMF"},
      {"C0 controls", "A\x1B]2;T-NM\x07\t\r", "A ]2;T-NM   ", "A ]2;T-NM   "},
      {"DEL", "A\x7F", "A ", "A "},
      {"C1 controls in UTF-8",
       "\xC2\x9B"
       "2J\xC2\x9D\xC2\x9C\xC2\x80\xC2\x9F",
       " 2J    ", " 2J    "},
      {"a raw C1 byte",
       "\x9B"
       "2J",
       "?2J", "?2J"},
      {"letters beyond ASCII", "KLASSE \xC3\x9C \xE2\x82\xAC", "KLASSE \xC3\x9C \xE2\x82\xAC",
       "KLASSE ? ?"},
      {"the no-break space", "\xC2\xA0", "\xC2\xA0", "?"},
      {"cut short", "A\xC3", "A?", "A?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminalLines(c.utf8, true), c.onUtf8) << c.what;
    EXPECT_EQ(terminalLines(c.utf8, false), c.onLegacy) << c.what;
  }
}

// Whatever bytes a name holds, one or two of them together, none reaches the
// terminal as a control, on either kind of terminal.
TEST(TerminalLines, NoByteOrPairOfBytesGivesAControl) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      for (bool utf8 : {true, false}) {
        const std::string raw = terminalLines(bytes, utf8);
        const std::string shown = terminalLines(utf8AsShown(bytes), utf8);
        ASSERT_EQ(firstControl(raw), std::string::npos) << first << " " << second;
        ASSERT_EQ(firstControl(shown), std::string::npos) << first << " " << second;
      }
    }
  }
}

}  // namespace
}  // namespace tallimor
