// The smallest full-screen curses program, the start-up baseline of the
// start-up benchmark: one line drawn, one key awaited.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  printw(" Trivial curses program ready");
  refresh();
  getch();
  endwin();
  return 0;
}
