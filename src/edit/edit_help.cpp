// The Edit help pages. Their texts are printed exactly as they have always
// read, spelling included; they describe the operations in their own words.
#include "edit/edit_help.h"

#include <initializer_list>
#include <string>

namespace tallimor {
namespace {

using Lines = std::initializer_list<const char*>;

// The digits and Esc offered here must agree with the key tests in editHelp. Keep each line of
// every page within 80 columns: a longer one would spill onto a second row and upset the fit of
// the pages on the 24 text rows.
const Lines kHelpMenu = {
    " ------------------------------ Edit Help -----------------------------------",
    "",
    " You can use the edit tools to edit you data .",
    " Please select the num to get some help :",
    " The EDIT has :",
    " 1 . Change ( Search ) your data",
    " 2 . Arrange your data",
    " 3 . Delete your data",
    " 4 . Insert some new data",
    " ( Press 'Esc' to exit )",
};

// Shown for key 1, below the menu. The menu's 10 lines, a blank one and these 7 fit on the text
// rows together, so one key wait at the end is enough.
const Lines kAmendPage = {
    " If you want to new some of your data , you can choose '1.Xiu gai shu ju' .",
    " Select 'a' to change all.num data , 'x' to select for change , 'e' to exit.",
    " If you select 'x' , you have to input :",
    "  From : Change from  which data ( The number of it )",
    "  To : Change to which data ( The number of it )",
    " Warning : The From must <To and To must >1 and To must< 10000 .",
    " Now you can Change every data do you select .",
};

// Shown for key 2. With 9 lines it is the longest of the pages shown in one piece, and it still
// fits below the menu.
const Lines kArrangePage = {
    " If you want to arrange your data , you can choose '2. Pai lie shu ju' .",
    " Select 'a' to arrange all data , 'x' to select for arrange , 'e' to exit.",
    " If you select 'x' , you have to input :",
    "  From : Arrange  from  which data ( The number of it )",
    "  To : Arrange to which data ( The number of it )",
    " Warning : The From must <To and To must >1 and To must  >Now data .",
    " Then , select Arrange format :",
    "  Input ' > ' to arrage Max to Min , ' < ' to arrage Min to Max .",
    " Now , the data do you select will be arrage in ' > ' or ' < ' .",
};

const Lines kDeletePage = {
    " If you want to delete some of your data , you can choose '3.Shan chu shu ju'.",
    " If you select 'x' , you have to input :",
    "  From : Delete from  which data ( The number of it )",
    "  To : Delete to which data ( The number of it )",
    " Warning : The From must <To and To must >1 and To must <Now data .",
    " Then sure the data will be delete . Select 'Y' or 'N' .",
    " If you select 'y' or 'Y' or 'yes' ,",
    " now , the data in your select was be delete.",
};

// Shown for key 4 as the first of two halves. Its last line asks for the key that editHelp waits
// for before it prints the second half, so that line must stay last.
const Lines kInsertPageFirst = {
    " If you want to insert some new data , you can choose '4. Cha ru shu ju' .",
    " Select '1' to insert data do you want , '2' to insery Random data,",
    "  '3' to  copy some data in list to insert to somewhere , '4' to exit.",
    "",
    " Insert data do you want :",
    "  First , you must input begin insert behind which data (Number of it),",
    "  Then , input how many data do you want to insert.",
    "  Warning : The number cannot > free memorey (Now number + this number ?0000).",
    "  You can don't input this number , and insert number at once , too.",
    "  Now , you can input num from insert point . ",
    "  If you set number of insert , it will stop in it ready.",
    "  If you don't set number of insert or you want pause insert at once ,",
    "  You can input 'end' to stop ;",
    "  select 'y' to stop insert ,'n' to continue insert.",
    " Ready to insert it will give you message and return .",
    " Press any key to cotinue ...",
};

// The two halves make 34 lines, more than the 24 text rows, so printed in one go the beginning
// would scroll away unread. The empty first line sets this half apart from the one above it.
const Lines kInsertPageSecond = {
    "",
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
};

// Prints each line with a line end.
void printLines(Console& console, Lines lines) {
  // Passing Lines by value copies no text; the arrays behind the lists last as long as the
  // namespace-scope lists themselves.
  for (const char* line : lines) console.printText(line);
}

}  // namespace

// Each pass shows the menu, takes one key and shows at most one topic. The loop has no other way
// out than Esc at the menu.
void editHelp(Console& console) {
  for (;;) {
    // Wipes the page left by the previous pass, so the menu starts on an empty screen each time.
    console.clearScreen();
    printLines(console, kHelpMenu);
    std::string key = console.readKey();
    if (key == "\x1b") return;
    // Printed before the key is checked, so an unknown key gets this blank line too; the clearing
    // at the top of the next pass removes it.
    console.printText("");
    if (key == "1") {
      printLines(console, kAmendPage);
    } else if (key == "2") {
      printLines(console, kArrangePage);
    } else if (key == "3") {
      printLines(console, kDeletePage);
    } else if (key == "4") {
      printLines(console, kInsertPageFirst);
      // The key is dropped whatever it is: even Esc only brings up the second half.
      console.readKey();
      printLines(console, kInsertPageSecond);
    } else {
      // Skips the wait below, so an unknown key redraws the menu at once and no second key press
      // is needed.
      continue;
    }
    console.printText("");
    // Holds the page until a key is pressed, since the next pass clears the screen. The key is not
    // looked at: Esc here returns to the menu, and a second Esc there leaves the help.
    console.readKey();
  }
}

}  // namespace tallimor
