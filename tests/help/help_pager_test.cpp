// The help pager: turning pages and leaving, the page layout and colours,
// and that the pages of both help programs fit the pager's window.
#include "help/help_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/failure.h"
#include "help/entry_help_pages.h"
#include "help/help_text.h"
#include "help/program_help_pages.h"
#include "support/script_device.h"

namespace tallimor {
namespace {

// The titles differ, so the title row alone tells which page is showing.
const std::vector<HelpPage> kThreePages = {
    {"First", {" one"}}, {"Second", {" two"}}, {"Third", {" three"}}};

// Runs the pager on the queued keys. True when it was left with a key;
// false when it was still showing a page as the keys ran out.
bool runPager(ScriptDevice& device, const std::vector<HelpPage>& pages,
              const std::string& title = "Test Help") {
  // The device throws InputExhausted when the pager asks for a key and none is queued. That ends a
  // pager that would otherwise wait for ever, and the frame it drew last stays on the device for
  // the test to read.
  Console console(device);
  try {
    showHelpPages(console, title, pages);
    return true;
  } catch (const InputExhausted&) {
    return false;
  }
}

// The title of the page the last frame shows.
std::string shownTitle(const ScriptDevice& device) { return rowText(device.lastFrame(), 3); }

struct KeyCase {
  // Also becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<int> keys;
  const char* title;  // the page shown afterwards
};

// Names the case in failure messages.
void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

class PagerKeys : public testing::TestWithParam<KeyCase> {};

// None of the cases holds a leaving key, so the pager must still be showing a page when the keys
// run out.
TEST_P(PagerKeys, TurnToThePageAndStopAtTheEnds) {
  ScriptDevice device;
  for (int key : GetParam().keys) device.key(key);
  EXPECT_FALSE(runPager(device, kThreePages));
  EXPECT_EQ(shownTitle(device), std::string(" ") + GetParam().title);
}

// Digits are held until Enter: 3, Backspace, 2, Enter goes to page 2. Any other key drops them, so
// after 3 and x, Enter only turns from the first page to the second. A number that names no page
// leaves the page as it is, and so does 0002, though 02 is taken as page 2.
INSTANTIATE_TEST_SUITE_P(
    Help, PagerKeys,
    testing::Values(
        KeyCase{"FirstPageAtStart", {}, "First"}, KeyCase{"Space", {' '}, "Second"},
        KeyCase{"Enter", {kKeyEnter}, "Second"}, KeyCase{"PageDown", {kKeyPageDown}, "Second"},
        KeyCase{"Down", {kKeyDown}, "Second"}, KeyCase{"LetterN", {'n'}, "Second"},
        KeyCase{"ForwardStopsAtLast", {' ', ' ', ' ', ' ', 'n'}, "Third"},
        KeyCase{"LetterB", {' ', ' ', 'b'}, "Second"},
        KeyCase{"LetterP", {' ', ' ', 'p'}, "Second"},
        KeyCase{"PageUp", {' ', kKeyPageUp}, "First"}, KeyCase{"Up", {' ', kKeyUp}, "First"},
        KeyCase{"BackStopsAtFirst", {'b', kKeyPageUp, ' ', 'b', 'b'}, "First"},
        KeyCase{"End", {kKeyEnd}, "Third"}, KeyCase{"Home", {kKeyEnd, kKeyHome}, "First"},
        KeyCase{"OtherKeysStay", {' ', 'x', '7', kKeyF1, kKeyTab}, "Second"},
        KeyCase{"NumberAndEnterGoToThePage", {'3', kKeyEnter}, "Third"},
        KeyCase{"NumberBackwards", {kKeyEnd, '1', kKeyEnter}, "First"},
        KeyCase{"LeadingZero", {'0', '2', kKeyEnter}, "Second"},
        KeyCase{"NumberEnterDoesNotAlsoTurn", {'2', kKeyEnter, kKeyEnter}, "Third"},
        KeyCase{"BackspaceTakesBackADigit", {'3', kKeyBackspace, '2', kKeyEnter}, "Second"},
        KeyCase{"NoSuchPageStays", {' ', '4', kKeyEnter}, "Second"},
        KeyCase{"PageZeroStays", {' ', '0', kKeyEnter}, "Second"},
        KeyCase{"TwoDigitsNoSuchPage", {'1', '2', kKeyEnter}, "First"},
        KeyCase{"ManyDigitsNoSuchPage", {'0', '0', '0', '2', kKeyEnter}, "First"},
        KeyCase{"DigitsWithoutEnterStay", {'3'}, "First"},
        KeyCase{"OtherKeyForgetsTheDigits", {'3', 'x', kKeyEnter}, "Second"},
        KeyCase{"TurningKeyForgetsTheDigits", {'3', ' ', kKeyEnter}, "Third"}),
    [](const testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

TEST(HelpPager, EscAndQLeaveAndLeaveTheRestOfTheKeysUnread) {
  // The casts give the list one element type; a mix of int and char would not compile here.
  for (int leave : {kKeyEsc, static_cast<int>('q'), static_cast<int>('Q')}) {
    ScriptDevice device;
    device.key(' ').key(leave).key(' ');
    EXPECT_TRUE(runPager(device, kThreePages)) << leave;
    // Of the three keys, the first turns the page and the second leaves. The third must still be
    // queued for whoever reads keys after the pager.
    EXPECT_EQ(device.keysLeft(), 1U) << leave;
    EXPECT_EQ(shownTitle(device), " Second") << leave;
  }
}

TEST(HelpPager, DrawsThePageInItsRowsBlackOnLightGrey) {
  HelpPage full{"Full page", {}};
  // Line n is drawn in row 4 + n, so 17 lines fill rows 5 to 21, right down to the rule in row 22.
  for (int i = 1; i <= 17; ++i) full.lines.push_back(" line " + std::to_string(i));
  ScriptDevice device;
  // End goes to the full page, the second of the two; the pager then runs out of keys with that
  // page as its last frame.
  device.key(kKeyEnd);
  runPager(device, {kThreePages[0], full}, "Tallimor 1.5 Help");
  const TextScreen& screen = device.lastFrame();

  EXPECT_EQ(rowText(screen, 1), "");
  const std::string banner = rowText(screen, 2);
  EXPECT_EQ(banner.substr(0, 4), " ---");
  EXPECT_NE(banner.find("- Tallimor 1.5 Help -"), std::string::npos);
  EXPECT_EQ(banner.back(), '-');
  EXPECT_EQ(rowText(screen, 3), " Full page");
  EXPECT_EQ(rowText(screen, 5), " line 1");
  EXPECT_EQ(rowText(screen, 21), " line 17");
  EXPECT_EQ(rowText(screen, 22), " " + std::string(79, '='));
  EXPECT_NE(rowText(screen, 23).find("Page 2 of 2"), std::string::npos);
  for (int row = 1; row <= kTextRows; ++row) {
    // Cells without text are checked too, since the background must cover the whole screen. ASSERT
    // stops at the first wrong cell instead of reporting each one.
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      ASSERT_EQ(cell.fg, 0) << row << "," << column;
      ASSERT_EQ(cell.bg, 7) << row << "," << column;
    }
  }
}

TEST(HelpPager, AnOverfullPageStaysInsideItsWindow) {
  // One line of 101 columns, and 22 lines in all, five more than the window holds. Drawn in full
  // they would run from row 5 to row 26, over the rule and the key line.
  HelpPage overfull{"Overfull", {" " + std::string(100, 'x'), " next"}};
  for (int i = 0; i < 20; ++i) overfull.lines.push_back(" more");
  ScriptDevice device;
  runPager(device, {overfull});
  const TextScreen& screen = device.lastFrame();
  // The long line is cut at 79 columns and not wrapped, as the next line still comes in the row
  // right below it.
  EXPECT_EQ(rowText(screen, 5).size(), 79U);
  EXPECT_EQ(rowText(screen, 6), " next");
  EXPECT_EQ(rowText(screen, 22), " " + std::string(79, '='));
  EXPECT_NE(rowText(screen, 23).find("Page 1 of 1"), std::string::npos);
}

TEST(HelpPager, NoPagesLeavesAtOnce) {
  ScriptDevice device;
  device.key(' ');
  // With nothing to show, the pager must return before it asks for a key; the queued one is still
  // there afterwards.
  EXPECT_TRUE(runPager(device, {}));
  EXPECT_EQ(device.keysLeft(), 1U);
}

TEST(HelpText, BlocksSplitIntoLinesAndTheContentsListsEveryPage) {
  // The line break that opens a block and the one that ends it add no empty lines, while an empty
  // line in the middle is kept.
  EXPECT_EQ(helpLines("\n a\n\n b"), (std::vector<std::string>{" a", "", " b"}));
  EXPECT_EQ(helpLines(" a\n"), (std::vector<std::string>{" a"}));

  std::vector<HelpPage> pages;
  for (int i = 1; i <= 11; ++i) pages.push_back({"Topic " + std::to_string(i), {}});
  // The contents page goes in front and takes number 1, so each topic's number is one more than
  // its place in the list: Topic 1 is page 2 and Topic 11 is page 12.
  std::vector<HelpPage> withIt = withContents(pages, {"", " keys"});
  ASSERT_EQ(withIt.size(), 12U);
  EXPECT_EQ(withIt[0].title, "Contents");
  EXPECT_EQ(withIt[1].title, "Topic 1");
  // Six rows in two columns, then the closing lines.
  const std::vector<std::string>& lines = withIt[0].lines;
  // Eleven topics need six rows, filled down the left column first: pages 2 to 7 on the left, 8 to
  // 12 on the right from offset 39. The two closing lines make it eight.
  ASSERT_EQ(lines.size(), 8U);
  EXPECT_EQ(lines[0].substr(0, 14), "    2  Topic 1");
  EXPECT_EQ(lines[0].substr(39), "    8  Topic 7");
  // The last row has no right-hand topic and ends with its title, without padding.
  EXPECT_EQ(lines[5], "    7  Topic 6");
  EXPECT_EQ(lines[4].substr(39), "   12  Topic 11");
  EXPECT_EQ(lines[7], " keys");
}

TEST(HelpPager, TheKeyLineShowsHowToGoToAPageAndTheDigitsTyped) {
  std::vector<HelpPage> pages;
  for (int i = 1; i <= 11; ++i) pages.push_back({"Topic " + std::to_string(i), {" text"}});
  pages = withContents(pages, {});
  struct Case {
    std::vector<int> keys;
    const char* title;
    const char* keyLine;
  };
  // The key line has three forms: one for the contents page, one for the other pages, and one
  // while digits are typed. Typing leaves the page as it is, and 123 is shown as typed though
  // there are only 12 pages. After Enter or another key, the line of the page shown comes back.
  const Case cases[] = {
      {{},
       " Contents",
       " Page 1 of 12   <number><Enter> go to page  <Space> next  <Esc>/<q> leave"},
      {{' '}, " Topic 1", " Page 2 of 12   <Space>/<PgDn> next  <b>/<PgUp> back  <Esc>/<q> leave"},
      {{'1'},
       " Contents",
       " Page 1 of 12   Go to page 1_  <Enter> go  <Backspace> undo  <Esc>/<q> leave"},
      {{kKeyEnd, '1', '2', '3'},
       " Topic 11",
       " Page 12 of 12   Go to page 123_  <Enter> go  <Backspace> undo  <Esc>/<q> leave"},
      {{'1', '2', kKeyEnter},
       " Topic 11",
       " Page 12 of 12   <Space>/<PgDn> next  <b>/<PgUp> back  <Esc>/<q> leave"},
      {{'1', 'x'},
       " Contents",
       " Page 1 of 12   <number><Enter> go to page  <Space> next  <Esc>/<q> leave"},
  };
  for (const Case& c : cases) {
    ScriptDevice device;
    for (int key : c.keys) device.key(key);
    runPager(device, pages);
    EXPECT_EQ(shownTitle(device), c.title) << c.keyLine;
    EXPECT_EQ(rowText(device.lastFrame(), 23), c.keyLine);
  }
}

// Every page of a help program fits the pager's window: at most 17 lines,
// each empty or beginning with one blank, at most 79 columns, plain text.
void expectPagesFit(const std::vector<HelpPage>& pages) {
  // A contents page and at least one topic. ASSERT leaves only this helper, not the test that
  // called it.
  ASSERT_GE(pages.size(), 2U);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const HelpPage& page = pages[p];
    SCOPED_TRACE("page " + std::to_string(p + 1) + " " + page.title);
    EXPECT_FALSE(page.title.empty());
    // The pager draws the title behind one blank, so 78 columns of title make 79 on the screen.
    EXPECT_LE(page.title.size(), 78U);
    EXPECT_FALSE(page.lines.empty());
    EXPECT_LE(page.lines.size(), 17U);
    for (const std::string& line : page.lines) {
      EXPECT_LE(line.size(), 79U) << line;
      EXPECT_TRUE(line.empty() || line[0] == ' ') << line;
      // A byte above 127 fails whether char is signed, where it is negative, or unsigned, where it
      // is too large.
      for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
      EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: " << line;
    }
  }
}

TEST(HelpPages, EveryPageOfTheGeneralHelpFits) { expectPagesFit(programHelpPages()); }

TEST(HelpPages, EveryPageOfTheDataEntryHelpFits) { expectPagesFit(entryHelpPages()); }

// The restart puts the fresh copy in the crashed program's place: the page
// says so, and no longer that the crashed program waits for the copy's end.
TEST(HelpPages, TheCrashRecoveryPageTellsTheRestartAsItIs) {
  std::string text;
  for (const HelpPage& page : programHelpPages()) {
    if (page.title != "Crash recovery") continue;
    for (const std::string& line : page.lines) text += line + "\n";
  }
  // Without this check, a renamed page would leave the text empty and the search below for words
  // that must be absent would pass.
  ASSERT_FALSE(text.empty()) << "the page is there";
  // The text looked for spans a line break and the blank that begins the next line, so wrapping
  // the page's lines differently fails this test too.
  EXPECT_NE(text.find("a fresh copy\n takes the crashed program's place"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("ends with it"), std::string::npos) << text;
}

// The text of the general help's page of the title.
std::string programHelpPage(const std::string& title) {
  // Stays empty when no page has the title, which the callers check first. Each line keeps a line
  // break at its end, so a search can tell where a line stops.
  std::string text;
  for (const HelpPage& page : programHelpPages()) {
    if (page.title != title) continue;
    for (const std::string& line : page.lines) text += line + "\n";
  }
  return text;
}

// The pages tell what the program does: a scan from below the list starts
// with the first step nearest to position 1 (.7 from -2.3), not at 1; and
// the journal and the journals kept unreadable lie beside the other files.
TEST(HelpPages, TheScanningAndFilesPagesTellWhatTheProgramDoes) {
  const std::string scanning = programHelpPage("Scanning the list");
  ASSERT_FALSE(scanning.empty()) << "the page is there";
  EXPECT_EQ(scanning.find("Positions before 1 show nothing"), std::string::npos) << scanning;
  EXPECT_NE(scanning.find("from -2.3 the first line is .7"), std::string::npos) << scanning;
  const std::string files = programHelpPage("Files the program keeps");
  ASSERT_FALSE(files.empty()) << "the page is there";
  // The first name is also the beginning of the second. The line break after it makes the search
  // match only a line that ends there.
  for (const char* name : {"   .tallimor-journal-1\n", "   .tallimor-journal-1.unreadable\n"}) {
    EXPECT_NE(files.find(name), std::string::npos) << name << files;
  }
}

// Both programs' pages can be turned from the first to the last and back.
TEST(HelpPages, TheRealPagesTurnToTheLastAndBack) {
  for (const std::vector<HelpPage>& pages : {programHelpPages(), entryHelpPages()}) {
    ScriptDevice device;
    // One press fewer than there are pages reaches the last one; the three extra presses show that
    // the pager stops there and does not wrap round.
    for (std::size_t i = 0; i < pages.size() + 2; ++i) device.key(kKeyPageDown);
    runPager(device, pages);
    EXPECT_EQ(shownTitle(device), " " + pages.back().title);
    const std::string count = std::to_string(pages.size());
    EXPECT_NE(rowText(device.lastFrame(), 23).find("Page " + count + " of " + count),
              std::string::npos);
    ScriptDevice back;
    back.key(kKeyEnd);
    for (std::size_t i = 0; i < pages.size() + 2; ++i) back.key('b');
    runPager(back, pages);
    EXPECT_EQ(shownTitle(back), " Contents");
  }
}

// Every number on a help program's contents page, typed with Enter, leads
// to the page of that title.
TEST(HelpPages, EachNumberOnTheContentsLeadsToItsPage) {
  for (const std::vector<HelpPage>& pages : {programHelpPages(), entryHelpPages()}) {
    ASSERT_TRUE(pages[0].listsPages);
    // Starts behind the contents page, which does not have to list itself. Index p is shown to the
    // user as page p + 1.
    for (std::size_t p = 1; p < pages.size(); ++p) {
      const std::string number = std::to_string(p + 1);
      bool listed = false;
      for (const std::string& line : pages[0].lines) {
        // The blank in front keeps a short number from matching the end of a longer one, such as 2
        // in 12.
        listed = listed || line.find(" " + number + "  " + pages[p].title) != std::string::npos;
      }
      EXPECT_TRUE(listed) << number << " " << pages[p].title;
      // A new device for each number, so that each run begins on the contents page.
      ScriptDevice device;
      device.type(number).key(kKeyEnter);
      runPager(device, pages);
      EXPECT_EQ(shownTitle(device), " " + pages[p].title) << number;
    }
  }
}

}  // namespace
}  // namespace tallimor
