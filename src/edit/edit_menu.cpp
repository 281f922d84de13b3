// The Edit menu: one key chooses an operation; the menu is drawn afresh
// after each one and after any key it does not offer.
#include "edit/edit_menu.h"

#include <string>

#include "edit/amend.h"
#include "edit/arrange.h"
#include "edit/delete.h"
#include "edit/edit_help.h"
#include "edit/insert.h"

namespace tallimor {

void editMenu(Console& console, Workspace& ws) {
  for (;;) {
    console.clearScreen();
    for (const char* line :
         {"", " ------------------------------- Edit Data ---------------------------------", "",
          " 1. Amend", " 2. Arrage", " 3. Delete", " 4. Insert", " 5. Help", " 6. Exit",
          " Input number to choose."}) {
      console.printText(line);
    }
    std::string key = console.readKey();
    if (key == "\x1b" || key == "6") return;
    if (key == "1") {
      amendData(console, ws);
    } else if (key == "2") {
      arrangeData(console, ws);
    } else if (key == "3") {
      deleteData(console, ws);
    } else if (key == "4") {
      insertData(console, ws);
    } else if (key == "5") {
      editHelp(console);
    }
  }
}

}  // namespace tallimor
