// The texts of the general help, one block per page. Every line begins
// with one blank, like the lines of the program's own screens, and keeps
// within 79 columns; a page holds at most 17 lines.
#include "help/program_help_pages.h"

#include "help/help_text.h"

namespace tallimor {

// Assembles the general help for its pager: a table of titles and text blocks, cut into screen
// rows by helpLines and led by a contents page from withContents. The result goes straight from
// main to runHelpPager, which only reads it. The texts are plain literals tied to no constant, so
// a change in the program does not reach them: the name "line.dll" repeats kSettingsFileName, and
// the "1 to 20" divides repeat the range that divideCountFrom and writeDivides enforce with
// kMaxThresholds. Whoever changes such a value has to change the words here too.
std::vector<HelpPage> programHelpPages() {
  // Some texts depend on their place: "The main screen", "Sum up" and "Printing" say "(next
  // page)", so the command words, the statistics settings and the printing settings must stay
  // directly behind them. Others name a page by its title, such as "Crash recovery", so a renamed
  // title needs its mentions changed as well. The ~ in the raw string marks is needed, because
  // "Save it now? Y/N/C(cancel)" holds a parenthesis followed by a quote, which would end a plain
  // raw string. Raw strings also let the backslashes of DOS paths stand single.
  std::vector<HelpPage> pages = {
      {"Starting Tallimor", helpLines(R"~(
 Tallimor keeps one list of numbers, for example the marks of a class, and
 works on it: you type the values, amend, sort, delete and insert them, sum
 them up, save them in a data file, load them again and print them. The
 list holds at most 10000 values.

 The start menu takes one key:
   1   Start: a new, empty list named "No name", a short tune, then the
       main screen, where you type the values.
   2   Help: these pages.
   3   Exit: the closing screen and tune; the program ends.
 Any other key shows the menu again.

 After a crash, "1" first offers the work that was saved in an emergency
 (see "Crash recovery").
 The program ends only through File menu "7" or start menu "3". Ctrl-C does
 nothing, so a stray key never loses your list.)~")},

      {"The main screen", helpLines(R"~(
 Row 3 shows the name of the current file after the two bars: "No name"
 until the list is saved or loaded. Rows 5 to 16 show the end of the list,
 one value a row: its position, " : " and its value; with 12 or more values
 you see the last twelve.

 Type at "Input Data/Command :" and press Enter:
   a number          is added at the end of the list: "Input right ." in
                     green;
   a command word    runs its screen (next page);
   an empty line     adds nothing: "No number ." in yellow;
   anything else     adds nothing: "Error data or command !!!" in red.

 The status line under the prompt tells what became of the last line.
 The line at the foot lists the command words.
 Type "help" at this prompt for a detailed help on typing values, on the
 numbers the program accepts and on every status message.)~")},

      {"Command words and keys", helpLines(R"~(
 The command words, typed at the main prompt in any letter case:
   file    the File menu: New, Open, Save, Print, Help, Exit
   edit    the Edit menu: Amend, Arrange, Delete, Insert, Help
   start   the Sum Up menu: sum, average and counts of the list
   scan    pages through the list, twenty values to a page
   help    the help on the main screen and on typing values
 Type them without blanks before or after: with blanks nothing runs.

 Keys
   Menus take one key, without Enter. Esc leaves the File menu, the Edit
   menu, the Insert menu and the Edit help.
   At a typed prompt Backspace removes the last character, Esc clears the
   line and Enter ends it; a line holds at most 255 characters.
   A number prompt answered with text says "Redo from start" and asks again.
   After a message the program pauses 2 seconds; a key ends the pause early
   and then counts as the next input.
   Ctrl-L repaints the screen. Ctrl-Z suspends the program; "fg" resumes it.)~")},

      {"The File menu", helpLines(R"~(
 Type "file" at the main prompt. The menu takes one key:
   1   New               asks about saving, then starts an empty list
   2   Open              asks about saving, then loads a data file
   3   Save              writes the list into a data file
   4   Print             the printing menu: scan, settings, preview, print
   5   Help              these pages
   6   Exit Menu         back to the main screen; Esc and other keys too
   7   Exit The Program  asks about saving, then ends the program

 The program does not keep track of changes, so New, Open and the exit
 always ask first:  "Save it now? Y/N/C(cancel)"
   Y    the Save screen first; New, Open or the exit follow once it has
        written the file
   N    go on without saving
   C    or any other key: nothing happens and the list stays as it is
 When that save writes nothing (Enter alone, a name too long, an overwrite
 refused) or fails with "File I/O Error.", the list stays, nothing follows.)~")},

      {"Opening a file", helpLines(R"~(
 File menu "2", after the question about saving:
   File Path: ?   the directory, for example C:\DATA\ (see "Paths and file
                  names"); Enter alone means the directory the program was
                  started in.
 The data files (*.TMF) of that directory are listed, then:
   File name: ?   at most 8 characters, any extension you type included;
                  ".tmf" is added unless the name ends in ".TMF".
                  Enter alone returns and the list stays.
 "Loading ready ." means the list and the result of its last sum-up are
 loaded; the main screen shows the file's name.
 A name that is not there asks "File not found or file is zero size. New it
 ? Y/N": N returns with an empty list named "No name"; any other answer
 starts an empty list under the new name, and an empty file of that name
 is kept for it.
 Once a name is accepted the old list is gone, whatever follows: save it
 first. "File name was too long!" means more than 8 characters.)~")},

      {"Saving a file", helpLines(R"~(
 File menu "3", and Y at "Save it now? Y/N/C(cancel)":
   File Path: ?   as for Open; Enter alone saves in the start directory.
   File name: ?   at most 8 characters, any extension included; the name is
                  turned into capitals and gets ".tmf": marks is saved as
                  MARKS.tmf, a.tmf as A.TMF. Enter alone saves nothing.
 A file that exists already asks "File already exists. Overwrite? Y/N":
 only y or Y replace it; any other answer saves nothing.
 With auto statistics on (see "Statistics settings") the list is summed up
 first ("Auto summing up befroe save ...."), so the file holds a fresh
 result.
 "Save ready ." means the file is written; the main screen shows its name.
 "File I/O Error." means the directory does not exist or the disk refused
 the file: a key returns to the main screen and the list stays in memory.)~")},

      {"Paths and file names", helpLines(R"~(
 Paths are typed DOS-style and always end in "\"; one is added when you
 leave it out. Both "\" and "/" separate the directories.
   C:\DATA\       the directory DATA inside the directory the program was
   \DATA\         started in: that directory plays the part of the drive,
                  whatever letter you type.
   DATA\          is also taken from the start directory.
   (Enter alone)  the start directory itself.
   /home/me/      a path that begins with "/" is used as it is.
 Names match without regard to case, for files and directories alike:
 MARKS.tmf, marks.TMF and Marks.Tmf are the same document.
 Data files end in .TMF. A name has at most 8 characters, extension
 included: ABCD.TMF is accepted, ABCDE.TMF is too long.
 The Open and Save screens list the *.TMF files of the directory, so you
 can see the names before you type one.)~")},

      {"The Edit menu", helpLines(R"~(
 Type "edit" at the main prompt. The menu takes one key:
   1   Amend    type new values for the whole list or for a part of it
   2   Arrange  sort the whole list or a part: min to max or max to min
   3   Delete   remove the whole list or a part, after a question
   4   Insert   add typed, random or copied values after a position
   5   Help     a short page on each of the four tools
   6   Exit     back to the main screen; Esc too

 Amend, Arrange and Delete show the file name and the number of values,
 then ask "<a>= all <c>=choose <e>=exit":
   a    the whole list
   c    asks "From :" and "To :", the first and the last position; both are
        asked again until From is at least 1, To is not below From and To
        lies within the list (for Amend: up to 10000)
   e    or anything else: back to the Edit menu
 With an empty list each says so ("No data to Amend.") and waits for a key.)~")},

      {"Amend and Arrange", helpLines(R"~(
 Amend ("Change Data")
   For each position of the stretch the screen shows "Data:", the position,
   "/" and the last position, and asks "?": type the new value. The old
   value is not shown. Enter alone says "Please input num:", a word or bad
   text "Data error!", and the same position is asked again. There is no
   skipping: every position must get a value. "Change ready." ends it.
   Values are read as at the main prompt; a number too large ends Amend with
   the overflow message on the main screen, keeping the values typed so far.
   With c, To may lie past the end of the list; values typed for positions
   past the end are not added to the list.
 Arrange
   After the stretch it asks "max to min ( > ) OR min to max ( < ) ?".
   Type > or < exactly; it is asked until you do. The stretch is sorted in
   place; values outside it stay where they are. "Ready !!!" ends it. A
   stretch of thousands of values takes a moment.)~")},

      {"Delete and Insert", helpLines(R"~(
 Delete (the screen titled "Shan Chu")
   After the stretch it shows which positions "will be deleted !!!" and asks
   "Are you sure ? Y/N": y or yes, in any case, deletes them and the values
   behind move up to close the gap; any other answer changes nothing.
   a and then y empty the whole list.
 Insert (the screen titled "Cha Ru")
   Insert has a menu of its own, and comes back to it after each insertion:
     1   Insert some data     values you type one by one
     2   Insert random data   values drawn between two bounds
     3   Copy                 a copy of a stretch of the list
     4   Exit                 back to the Edit menu; Esc too
   Each asks "Insert to :", the position after which the new values go,
   from 1 to the number of values; so there is no inserting before the first
   value, and the first values of an empty list are typed at the main screen.
   The list changes only at the end, all at once ("Adding to data list ,
   please wait ..."), then "Ready!".)~")},

      {"Insert: the three kinds", helpLines(R"~(
 1  Insert some data
    "How many :" sets how many values you will type; 0 or Enter alone means
    no set number. Type each value at "?". Type end at any time to stop:
    "Stop Inserting ? Y/N" then takes N to go on typing; any other answer
    inserts what was typed. Enter alone and bad text are not counted.
    A count that would take the list past 10000 values says "It will over
    flow !!!" and leaves Insert.
 2  Insert random data
    "Min :" and "Max :" bound the values (asked again until Min is not above
    Max), "How many :" sets their number. Then i gives whole numbers from Min
    to Max; any other answer gives values with fractions from Min up to Max.
    A count below 1, or one that would bring the list to 10000, returns at
    once.
 3  Copy
    "Copy from :" and "Copy to :" pick a stretch of the list; a copy of it is
    inserted after the insert position, also into or next to the stretch.)~")},

      {"Sum up", helpLines(R"~(
 Type "start" at the main prompt. The Sum Up menu shows whether data divide
 is open, with its thresholds, and the file name. Type a word and Enter:
   ready   compute and show the results
   set     the statistics settings (next page)
   exit    back to the main screen; nothing changes
 When the list has a result already, "There is an result already, make new
 statistics ? Y/N" asks: Y computes anew, N shows the result held.
 The results screen shows the number of values, their sum, the average, and
 how many values lie at or above it ("More than the Average") and below it
 ("Less than the Average"). With data divides set, a key after "Data
 Divide>>>" shows the count of each band: values at or above the first
 threshold, between two thresholds (the lower one belongs to the band),
 and below the last threshold. A key returns.
 The result is kept with the list and saved in its data file. Editing or
 typing values does not redo it: type start, ready and Y after changes.)~")},

      {"Statistics settings", helpLines(R"~(
 Type "set" in the Sum Up menu. The screen shows both settings, then asks
 for 1 or 2 to change one, or e to end:
   1   Data divide: On or Off. On asks how many divides (1 to 20), then each
       threshold, from high to low. A threshold may equal the one before but
       not exceed it: "This divide is more than the last !!!" and nothing is
       kept. Off switches the bands off.
   2   Auto result saving: On sums the list up before every save, so every
       saved file holds a fresh result (without bands).
 Answers take any letter case (ON, off, E).

 The settings live in the file "line.dll" in the directory the program was
 started in and last from one run to the next. Without that file both
 settings are off; delete it to return to that.)~")},

      {"Scanning the list", helpLines(R"~(
 Type "scan" at the main prompt, or "sc" in the printing menu. One key:
   a           lists the whole list, twenty values to a page
   other key   asks "From :?" and "To :?" and lists those positions
 Each row shows a position, " : " and its value. At the foot of a page any
 key turns the page and s stops. "The  End" at the foot: a key returns.
 A part whose To lies past the end of the list shows no values at all.
 A From with a fraction steps by 1 from it and shows the nearest value
 (1.5 and 2.5 both show value 2); the steps are single-precision numbers,
 like the values, so 1.1 to 5.1 ends with the line of 5.1. A step nearest
 to position 0 or below shows nothing: from -2.3 the first line is .7, with
 the value of position 1.
 Scanning only looks: nothing in the list changes.)~")},

      {"Printing", helpLines(R"~(
 File menu "4" opens "File Printing" with the file name and the number of
 values; an empty list has nothing to print. Type a word and Enter:
   sc   scan the list
   se   the printing settings (next page); set them once in each run
   p    preview: the pages on the screen as they would be printed, then the
        result; "Preview End" returns
   sp   print on the printer ("Printing port: LPT 1")
   e    back to the main screen
 Preview and printing refuse with "No setting. Please set first" until the
 settings have been made.
 Printing shows the settings and asks "Start to print? Y/N": only n or N
 stop. Load paper and press a key. When the result is to be printed and the
 list has none, "There is no result about the statistics. Do it now? Y/N"
 is asked after the list; only n or N print without it.
 Out of paper: load paper and press a key to send the failed line again, or
 press s to give up. Another printer error returns to the main screen.
 The printout goes to the printer through lp, or where TALLIMOR_PRINTER says.)~")},

      {"Printing settings", helpLines(R"~(
 "se" in the printing menu asks five questions in turn; each is asked again
 until it gets one of its answers, in any letter case:
   Headline printing :(y/n)                  a headline above the list
   Flename printing :(y/n)                   the line "File :" and the name
   The number of the data printing :(y/n)    each value's position before it
   Da ying fang shi (the layout):            1  one value a line
                                             3  three values a line
                                             c  compact: the values run
                                                along the line
   Result of the statistics printing :(y/n)  the sum-up result after the list
 "Setting ready ." ends it. The settings last until the program ends; they
 are not saved in any file, and every start begins without them.
 The printed result has the number of values, the sum, the average and the
 counts at or above and below it.)~")},

      {"Files the program keeps", helpLines(R"~(
 In the directory the program was started in, unless you type a path:
   *.TMF         your data files: the list and the result of its last sum-up
   line.dll      the statistics settings: data divides and auto statistics
   error.tmi     the crash flag: set by a crash until its work is reloaded
   irgent.log    the emergency log: date, time and file of every crash
   TMir 1.TMF    the emergency files, then TMir 2.TMF and so on (the blank
                 belongs to the name)
   .tallimor-journal-1
                 the hidden journal of a running program whose list holds a
                 value (-2, ... for a second program here); one left by a
                 power loss becomes the next emergency file at the next start
   .tallimor-journal-1.unreadable
                 a journal that could not be read, kept aside
 Data files are binary, in the program's own fixed layout, so a list saved
 years ago opens again. They hold at most 10000 values.
 The program never deletes emergency files, log entries or unreadable
 journals: remove old ones yourself once their work is safe.)~")},

      {"Crash recovery", helpLines(R"~(
 Errors the program expects end at the main screen with a message: a number
 too large ("Over flow !"), a file error ("File I/O Error."), a printer
 error ("Print Error .").
 Any other error shows a red screen with its number. The program then saves
 your list into the next free emergency file (TMir 1.TMF, TMir 2.TMF, ...),
 notes date, time and file in "irgent.log", and after a key a fresh copy
 takes the crashed program's place in the same terminal, at the start menu.
 After "1" it shows "Note from Irgent Saving" with the date and time of the
 crash and the file's name, and asks "Load it again? Y/N":
   N           the list stays empty; the offer comes again at the next start
   other key   the list is loaded ("Loading ready ."); save it at once under
               a name of your own with File menu "3"
 Nothing of the crashed program stays running. A start that fails three
 times running stops instead, naming the file or directory and the reason.
 A small supervising process holds your list where no fault can reach it:
 if the program dies or its terminal is closed, it saves the list all the
 same, and the next start offers it.)~")},

      {"The screen and the sound", helpLines(R"~(
 Tallimor draws an 80 x 25 text screen, black on light grey, in any terminal
 of at least 80 columns and 24 rows; a smaller terminal shows a notice until
 you make it larger.
 A short tune plays when you start working and when the program ends. Where
 there is no sound device they are silent but take the same time.
 To silence the tunes, set the environment variable TALLIMOR_SOUND=off, for
 example:
     TALLIMOR_SOUND=off ./tallimor

 The help programs tallimor-help and tallimor-entry-help sit beside the
 program; its menus start them. In them Space, Enter, PgDn or n turn the
 page, b, p or PgUp go back, Home and End go to the first and last page,
 a page's number followed by Enter goes to that page, and Esc or q return
 to the program.)~")},
  };
  // Nineteen titles make (19 + 1) / 2 = 10 rows: pages 2 to 11 run down the left column and 12 to
  // 20 down the right, so the tenth row holds page 11 alone. With the four lines of pagerKeysHelp
  // the contents page has 14 lines of the 17 that drawPage prints. Up to 26 titles fit, as 13 + 4
  // = 17; a 27th would make 18 lines and push the last one, the hint on typing a page's number,
  // off the screen. After the move pages must not be read again.
  return withContents(std::move(pages), pagerKeysHelp("leave the help."));
}

}  // namespace tallimor
