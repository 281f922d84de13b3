// Pages of help in the program's look: black on light grey, a dashed title
// banner, the page's lines, and the keys on row 23.
#include "help/help_pager.h"

#include <algorithm>

#include "console/failure.h"
#include "console/keys.h"
#include "terminal/terminal_device.h"

namespace tallimor {
namespace {

// A banner of dashes around the title, 76 characters wide after the blank.
std::string banner(const std::string& title) {
  std::string middle = " " + title + " ";
  int dashes = std::max(2, 76 - static_cast<int>(middle.size()));
  return " " + std::string(static_cast<std::size_t>(dashes / 2), '-') + middle +
         std::string(static_cast<std::size_t>(dashes - dashes / 2), '-');
}

// Draws one page: banner, page title, its lines in rows 5 to 21, the keys.
void drawPage(Console& console, const std::string& programTitle, const HelpPage& page,
              std::size_t number, std::size_t count) {
  console.setColor(0, 7);
  console.clearScreen();
  console.printText("");
  console.printText(banner(programTitle));
  console.printText((" " + page.title).substr(0, 79));
  console.printText("");
  for (std::size_t i = 0; i < page.lines.size() && i < 17; ++i) {
    console.printText(page.lines[i].substr(0, 79));
  }
  console.locate(22);
  console.printText(" " + std::string(79, '='));
  std::string keys = " Page " + std::to_string(number + 1) + " of " + std::to_string(count) +
                     "   <Space>/<PgDn> next  <b>/<PgUp> back  <Esc>/<q> leave";
  console.printText(keys, Ending::None);
}

}  // namespace

void showHelpPages(Console& console, const std::string& programTitle,
                   const std::vector<HelpPage>& pages) {
  if (pages.empty()) return;
  std::size_t page = 0;
  for (;;) {
    drawPage(console, programTitle, pages[page], page, pages.size());
    std::string key = console.readKey();
    const bool extended = key.size() == 2 && key[0] == '\0';
    const int code = extended ? kKeyExtended + static_cast<unsigned char>(key[1])
                              : static_cast<unsigned char>(key[0]);
    if (code == kKeyEsc || code == 'q' || code == 'Q') return;
    const bool forward = code == ' ' || code == kKeyEnter || code == 'n' || code == 'N' ||
                         code == kKeyPageDown || code == kKeyDown || code == kKeyRight;
    const bool back = code == 'b' || code == 'B' || code == 'p' || code == 'P' ||
                      code == kKeyPageUp || code == kKeyUp || code == kKeyLeft;
    if (forward && page + 1 < pages.size()) ++page;
    if (back && page > 0) --page;
    if (code == kKeyHome) page = 0;
    if (code == kKeyEnd) page = pages.size() - 1;
  }
}

int runHelpPager(const std::string& programTitle, const std::vector<HelpPage>& pages) {
  TerminalDevice terminal;
  Console console(terminal);
  try {
    showHelpPages(console, programTitle, pages);
  } catch (const InputExhausted&) {
    terminal.shutdown();
    return 1;
  }
  terminal.shutdown();
  return 0;
}

}  // namespace tallimor
