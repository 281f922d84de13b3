// The terminal type's description, read on its own and let go again.
#include "terminal/terminal_type.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

namespace tallimor {

bool terminalAddressesCursor() {
  TERMINAL* before = cur_term;
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    set_curterm(before);
    return false;
  }
  const char* move = tigetstr(const_cast<char*>("cup"));
  const bool addresses = move != nullptr && move != reinterpret_cast<char*>(-1);
  del_curterm(set_curterm(before));
  return addresses;
}

bool terminalTakesUtf8() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace tallimor
