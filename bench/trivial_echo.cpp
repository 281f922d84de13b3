// The smallest full-screen curses program that echoes typed keys, the
// baseline of the typing benchmark: each key is drawn and sent at once;
// Backspace takes the last one away.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  printw(" Trivial echo program ready\n");
  refresh();
  for (;;) {
    const int key = getch();
    if (key == ERR || key == 'q') break;
    if (key == 127 || key == KEY_BACKSPACE || key == 8) {
      int row = 0;
      int column = 0;
      getyx(stdscr, row, column);
      if (column > 0) mvdelch(row, column - 1);
    } else {
      addch(static_cast<chtype>(key));
    }
    refresh();
  }
  endwin();
  return 0;
}
