// The text colours the program uses, on terminals of 8, 16 and 256 colours.
#include "terminal/colour_map.h"

#include <gtest/gtest.h>

namespace tallimor {
namespace {

TEST(ColourMap, TheProgramsColoursOnEachKindOfTerminal) {
  struct Case {
    int textColour;
    bool background;
    int terminalColours;
    short index;
    bool bold;
  };
  const Case cases[] = {
      // 256 colours: the old palette's own shades.
      {0, false, 256, 16, false},
      {7, true, 256, 248, false},
      {2, false, 256, 34, false},
      {4, false, 256, 124, false},
      {14, false, 256, 227, false},
      // 16 colours: the terminal's order differs from the old one.
      {7, true, 16, 7, false},
      {2, false, 16, 2, false},
      {4, false, 16, 1, false},
      {14, false, 16, 11, false},
      {1, false, 16, 4, false},
      // 8 colours: bright foregrounds are bold, bright backgrounds dim.
      {14, false, 8, 3, true},
      {14, true, 8, 3, false},
      {4, false, 8, 1, false},
      {0, false, 8, 0, false},
  };
  for (const Case& c : cases) {
    TerminalColour colour = terminalColour(c.textColour, c.background, c.terminalColours);
    EXPECT_EQ(colour.index, c.index) << c.textColour << " on " << c.terminalColours;
    EXPECT_EQ(colour.bold, c.bold) << c.textColour << " on " << c.terminalColours;
  }
}

}  // namespace
}  // namespace tallimor
