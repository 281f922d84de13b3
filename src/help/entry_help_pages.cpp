// The texts of the data-entry help, one block per page. Every line begins
// with one blank, like the lines of the program's own screens, and keeps
// within 79 columns; a page holds at most 17 lines.
#include "help/entry_help_pages.h"

#include "help/help_text.h"

namespace tallimor {

// Builds the pages that runHelpPager shows for the data-entry help. Each block of text goes
// through helpLines, which drops the newline after the opening parenthesis and cuts the rest at
// its newlines, so one source line becomes one screen row. The vector then passes to withContents,
// which numbers the titles and puts the contents page in front. drawPage later prints the rows as
// they stand, without wrapping, so the layout seen here is the layout on the screen. No state is
// kept: a call builds all the pages anew, and main makes that call once, before the pager starts.
std::vector<HelpPage> entryHelpPages() {
  // The order of the entries is the page order, and the numbers follow from it: index i becomes
  // page i + 2, so "The main screen" is page 2 and "Files, paths and sound", at index 6, is page
  // 8. A page put in between renumbers those behind it by itself. drawPage stops after 17 lines
  // and cuts a line after 79 bytes, leading blank included, without a sign, so text beyond that is
  // lost. An entry gives only title and lines; listsPages stays false, which leaves the
  // page-turning keys on the bottom row.
  std::vector<HelpPage> pages = {
      {"The main screen", helpLines(R"~(
 This help is about the main screen, where you type the values of your list
 and the command words. From the top the screen shows:
   row 2        the banner "Tallimor 1.5"
   row 3        after the two bars, the name of the current file: "No name"
                until the list is saved or loaded
   rows 5-16    the list window: the last values of the list
   row 18       the prompt "Input Data/Command :", where you type
   row 20       the status line: what became of the last line you typed
   row 22       the five command words
 Type a value or a command word and press Enter; the screen is drawn anew
 after every line.
 Keys at the prompt: Backspace removes the last character, Esc clears the
 whole line, Enter ends it. A line holds at most 255 characters.
 Ctrl-L repaints the screen.)~")},

      {"Typing values", helpLines(R"~(
 A value is a number such as 12.5, -3, 1e5 or 2.5e-3. Press Enter after each
 one: it is added at the end of the list and "Input right ." shows in green.
 Only these characters may be in a value:
   the digits 0 to 9, the signs + and -, the point . and one letter e or E,
   which must not be the first character.
 Anything else makes the line an error: no blanks (" 12", "12 " and "1 2"
 are refused), no comma (write 1.5, not 1,5), no letters but the one e.
 The largest value is 3.402823E+38, the smallest -3.402823E+38; a larger
 one is not stored.
 Values are kept to about 7 significant digits, and the list window shows
 them in that form:
   0.5 shows as .5       12345678 as 1.234568E+07       100000 as 100000
   -0.25 as -.25         0.00000001 as 1E-08            0.3333333 as .3333333
 A value typed wrongly is changed with edit, 1 (Amend), or removed with
 edit, 3 (Delete).)~")},

      {"The numbers the program accepts", helpLines(R"~(
 Signs and points may stand anywhere: the program checks which characters
 a line holds, then stores the number the line begins with and ignores the
 rest. Typed text, then what happens:
   12.5   -3   +7           stored as 12.5, -3 and 7
   1e5   1E5   1e+5         stored as 100000
   2.5e-3                   stored as .0025
   1.2.3                    stored as 1.2 (the second point ends it)
   5-   5+3                 stored as 5
   1e   5e                  stored as 1 and 5 (an e without digits is
                            ignored)
   +   -   .   --5          stored as 0 (no digits where the number begins)
   e5   1e5e   5ee          error: "Error data or command !!!"
   12a   $5   1,5           error
   1e39   -1e39             too large: "Over flow ! Data is error
                            >3.402823E + 38 ." and nothing stored
 When in doubt, look at the last row of the list window after Enter.)~")},

      {"The five command words", helpLines(R"~(
 A command word is typed instead of a value. Letter case does not matter
 (FILE, File, file), but type it without blanks before or after: with
 blanks it is taken as a command word, yet nothing runs.
   file    the File menu, one key: 1 New, 2 Open, 3 Save, 4 Print, 5 Help,
           6 Exit Menu (Esc too), 7 Exit The Program
   edit    the Edit menu, one key: 1 Amend, 2 Arrange, 3 Delete, 4 Insert,
           5 Help, 6 Exit (Esc too)
   start   the Sum Up menu: type ready to compute the sum, the average and
           the counts at or above and below it, set for the statistics
           settings, exit to go back
   scan    pages through the list, twenty values a page: a for all of it,
           any other key for a part (From, To)
   help    this help
 A word that is close but not the same ("files", "helps") is an error.
 The general help, with every screen of the program, is File menu 5.)~")},

      {"The status messages", helpLines(R"~(
 The status line under the prompt tells what became of the last line:
   Input right .      green   the value was added to the list
   Input right .      black   back from the File menu
   Input right.       black   back from edit, start, scan or help
   No number .        yellow  Enter on an empty line; nothing was added
   Error data or command !!!
                      red     neither a value nor a command word; nothing
                              was added
   Over flow ! Data is error >3.402823E + 38 .
                      green   the number is too large; nothing was added.
                              Amend and Insert end with it too.
   Warning !  Data memory is full !!! ( Max=10000)
                      green   the list holds 10000 values; the value typed
                              was not stored
   (empty)                    a new list, after New or a loaded file
 A message stays until the next line you type replaces it.)~")},

      {"The list window, at most 10000", helpLines(R"~(
 Rows 5 to 16 show the end of the list, one value a row: its position,
 " : " and its value. With up to 11 values you see them all; from 12 values
 on you see the last twelve, so the value just typed is always on the last
 row shown.
 To see the rest of the list, type scan; to change values, type edit.

 The list holds at most 10000 values. Once it is full, a value you type is
 not stored and the status line shows
   Warning !  Data memory is full !!! ( Max=10000)
 in green; another message (an empty line, a command word, an error) takes
 its place until the next value is refused.
 To go on, delete values (edit, 3), or save the list (file, 3) and start a
 new one (file, 1). Insert refuses counts that would pass 10000 values.)~")},

      {"Files, paths and sound", helpLines(R"~(
 file, 3 saves the list in a data file; file, 2 opens one.
   File Path: ?   a DOS-style directory such as C:\DATA\ : the directory
                  DATA in the directory the program was started in, which
                  plays the part of the drive. "\" and "/" both separate;
                  Enter alone means the start directory itself.
   File name: ?   at most 8 characters, turned into capitals, with ".tmf"
                  added: marks becomes MARKS.tmf. Data files end in .TMF.
 Names match without regard to case: MARKS.tmf and marks.TMF are the same.
 "line.dll" in the start directory holds the data divides and the auto
 statistics switch; set them with start, then set.
 After an unexpected error the program saves your list to an emergency
 file (TMir 1.TMF, ...) and starts again; 1 at the start menu offers it.
 The environment variable TALLIMOR_SOUND=off silences the two tunes.)~")},
  };
  // Seven titles make (7 + 1) / 2 = 4 rows, with pages 2 to 5 on the left and 6 to 8 on the right.
  // A left entry is cut to 39 characters when a right one joins its row; blanks and number take 7,
  // which leaves 32 for the title, and "The numbers the program accepts" needs 31. The phrase for
  // pagerKeysHelp lands behind "Esc or q: " and brings its own period, since none is added.
  // withContents takes the vector by value, so the move spares a copy of all the text.
  return withContents(std::move(pages), pagerKeysHelp("back to the main screen."));
}

}  // namespace tallimor
