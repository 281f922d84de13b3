// The Edit help: its menu, its pages and the keys between them.
#include "edit/edit_help.h"

#include <gtest/gtest.h>

#include <vector>

#include "edit_run.h"

namespace tallimor {
namespace {

// Drives editHelp with queued keys and compares whole screen rows, so the blanks inside the help
// texts count as much as the words. The help menu waits for a key; 1 to 4 print a page below it,
// and a key pressed there brings the menu back on a fresh screen. The fourth page has two waits
// and is long enough to scroll, so its tests work from the bottom rows. The frame count tells a
// plain redraw of the menu from a visit to a page.
const char* const kHelpTitle =
    " ------------------------------ Edit Help -----------------------------------";

// ProgramRun's screen passes a console and a workspace, but editHelp takes the console alone. The
// lambda drops the second argument.
void runHelp(EditRun& run) {
  run.screen([](Console& console, Workspace&) { editHelp(console); });
}

TEST(EditHelp, ShowsItsMenuFromTheFirstRow) {
  EditRun run;
  runHelp(run);
  const char* expected[] = {kHelpTitle,
                            "",
                            " You can use the edit tools to edit you data .",
                            " Please select the num to get some help :",
                            " The EDIT has :",
                            " 1 . Change ( Search ) your data",
                            " 2 . Arrange your data",
                            " 3 . Delete your data",
                            " 4 . Insert some new data",
                            " ( Press 'Esc' to exit )",
                            ""};
  // The title stands in row 1 here, while the Edit menu leaves that row empty. Row 11 is empty as
  // well, which is why a page starts in row 12.
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(run.row(r), expected[r - 1]) << r;
}

TEST(EditHelp, EachOfTheFirstThreePagesStandsTwoRowsUnderTheMenu) {
  struct Case {
    char key;
    std::vector<const char*> lines;
  };
  // These three pages fit below the menu without scrolling. The longest has nine lines and fills
  // rows 12 to 20, leaving its empty line in row 21 and the cursor in row 22.
  const Case cases[] = {
      {'1',
       {" If you want to new some of your data , you can choose '1.Xiu gai shu ju' .",
        " Select 'a' to change all.num data , 'x' to select for change , 'e' to exit.",
        " If you select 'x' , you have to input :",
        "  From : Change from  which data ( The number of it )",
        "  To : Change to which data ( The number of it )",
        " Warning : The From must <To and To must >1 and To must< 10000 .",
        " Now you can Change every data do you select ."}},
      {'2',
       {" If you want to arrange your data , you can choose '2. Pai lie shu ju' .",
        " Select 'a' to arrange all data , 'x' to select for arrange , 'e' to exit.",
        " If you select 'x' , you have to input :",
        "  From : Arrange  from  which data ( The number of it )",
        "  To : Arrange to which data ( The number of it )",
        " Warning : The From must <To and To must >1 and To must  >Now data .",
        " Then , select Arrange format :",
        "  Input ' > ' to arrage Max to Min , ' < ' to arrage Min to Max .",
        " Now , the data do you select will be arrage in ' > ' or ' < ' ."}},
      {'3',
       {" If you want to delete some of your data , you can choose '3.Shan chu shu ju'.",
        " If you select 'x' , you have to input :",
        "  From : Delete from  which data ( The number of it )",
        "  To : Delete to which data ( The number of it )",
        " Warning : The From must <To and To must >1 and To must <Now data .",
        " Then sure the data will be delete . Select 'Y' or 'N' .",
        " If you select 'y' or 'Y' or 'yes' ,", " now , the data in your select was be delete."}},
  };
  for (const Case& c : cases) {
    // A fresh run for each key keeps the page as the last frame: no input is left behind the key,
    // so the run stops at the page's own wait.
    EditRun run;
    run.device.key(c.key);
    runHelp(run);
    // The menu's last line must still be in place, since a page is added under the menu and does
    // not replace it.
    EXPECT_EQ(run.row(10), " ( Press 'Esc' to exit )") << c.key;
    EXPECT_EQ(run.row(11), "");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(run.row(12 + static_cast<int>(i)), c.lines[i]) << c.key << " line " << i + 1;
    }
    // The first row below the page. Page 1 has seven lines in rows 12 to 18, so the empty line is
    // row 19 and the cursor waits in row 20.
    const int after = 12 + static_cast<int>(c.lines.size());
    EXPECT_EQ(run.row(after), "");
    EXPECT_EQ(run.device.lastFrame().row(), after + 1);
  }
}

TEST(EditHelp, TheInsertPageWaitsAfterEachOfItsTwoParts) {
  EditRun run;
  run.device.key('4');
  runHelp(run);
  // The first part runs past the last row; the screen has scrolled.
  EXPECT_EQ(run.row(23), " Press any key to cotinue ...");
  EXPECT_EQ(run.row(22), " Ready to insert it will give you message and return .");
  EXPECT_EQ(run.row(15),
            "  Warning : The number cannot > free memorey (Now number + this number ?0000).");
  // Without scrolling this line would be in row 12, as on the other pages. It stands in row 8
  // because the part needs four rows more than the screen has, which also pushes the menu's title
  // off the top.
  EXPECT_EQ(run.row(8),
            " If you want to insert some new data , you can choose '4. Cha ru shu ju' .");
  EXPECT_EQ(run.row(9), " Select '1' to insert data do you want , '2' to insery Random data,");
  EXPECT_EQ(run.row(10), "  '3' to  copy some data in list to insert to somewhere , '4' to exit.");
  EXPECT_EQ(run.row(11), "");
  EXPECT_EQ(run.row(12), " Insert data do you want :");
  EXPECT_EQ(run.row(24), "");

  // Esc at the first wait goes on to the second part and does not leave the help, so the wait
  // takes it like an ordinary key.
  EditRun second;
  second.device.key('4').key(kKeyEsc);
  runHelp(second);
  const char* tail[] = {
      " Insert random data :",
      " Insert data from Stand random .",
      "  First , you must input begin insert behind which data (Number of it),",
      "  Then , set the Max number and Min nuber ( Min must ?Max ).",
      "  Then , you must input how many data do you want to insert.",
      "  Warning : The number cannot > free memorey (Now number + this number ?0000).",
      "  At last , select random number",
      "  is Interger number (i) or ingle-precision floating-point number (s).",
      "  Now , some random data in your select was be insert .",
      " Ready to insert it will give you message and return .",
      "",
      " Insert the data copy from the list :",
      "  First , you must input begin insert behind which data (Number of it),",
      "  Then , input copy othe data From where and To where (Number of it).",
      "  Warning : The From must <To and To must >Now data and from must >1 .",
      "  Now , the data in your select will insert .",
      " Ready to insert it will give you message and return .",
      ""};
  // The second part and the closing empty line scroll up to row 23, under
  // the end of the first part and the empty line that opens the second.
  EXPECT_EQ(second.row(4), " Press any key to cotinue ...");
  EXPECT_EQ(second.row(5), "");
  // The list starts at row 6, hence r - 6. The wait line has moved from row 23 to row 4, that is
  // 19 rows: the empty opening line and the 18 lines compared here.
  for (int r = 6; r <= 23; ++r) EXPECT_EQ(second.row(r), tail[r - 6]) << r;
  EXPECT_EQ(second.device.lastFrame().row(), 24);

  // One key is needed for each part. With both given, the menu is drawn again from row 1, and
  // nothing of the scrolled page moves it down.
  EditRun third;
  third.device.key('4').key('x').key('y');
  runHelp(third);
  EXPECT_EQ(third.row(1), kHelpTitle);
}

TEST(EditHelp, AnyKeyOnAPageReturnsToTheHelpMenu) {
  // Esc does not leave the help from a page, and '1' is not taken as the next choice. The int{}
  // around the character gives the braced list one element type, without which the loop would not
  // compile.
  for (int key : {kKeyEsc, int{'1'}, kKeyF1}) {
    EditRun run;
    run.device.key('2').key(key);
    runHelp(run);
    EXPECT_EQ(run.row(1), kHelpTitle) << key;
    EXPECT_EQ(run.row(12), "");
    // Three frames: the menu, the page and the menu again. If '1' had also opened its page, there
    // would be a fourth.
    EXPECT_EQ(run.device.frames.size(), 3U);
  }
}

TEST(EditHelp, OtherKeysRedrawTheMenuAtOnceAndEscLeaves) {
  for (int key : {int{'5'}, int{'0'}, int{'x'}, kKeyEnter}) {
    EditRun run;
    run.device.key(key);
    runHelp(run);
    // The menu and its redraw, with no wait between them.
    EXPECT_EQ(run.device.frames.size(), 2U) << key;
    EXPECT_EQ(run.row(1), kHelpTitle);
    EXPECT_EQ(run.row(12), "");
  }
  EditRun run;
  // The first '5' belongs to the Edit menu and opens the help. Then '3' opens a page, 'x' leaves
  // it for the help menu, and Esc returns to the Edit menu.
  run.device.key('5').key('3').key('x').key(kKeyEsc);
  run.menu();
  EXPECT_TRUE(run.atEditMenu());
}

}  // namespace
}  // namespace tallimor
