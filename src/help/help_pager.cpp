// Pages of help in the program's look: black on light grey, a dashed title
// banner, the page's lines, and the keys on row 23.
#include "help/help_pager.h"

#include <algorithm>

#include "console/failure.h"
#include "console/keys.h"
#include "help/page_number_entry.h"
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

// The keys row: where the reader is and which keys do what; a contents page
// shows how to go to a page by its number, and while digits are typed they
// show instead.
std::string keyLine(const HelpPage& page, std::size_t number, std::size_t count,
                    const std::string& digits) {
  const std::string where =
      " Page " + std::to_string(number + 1) + " of " + std::to_string(count) + "   ";
  if (!digits.empty()) {
    return where + "Go to page " + digits + "_  <Enter> go  <Backspace> undo  <Esc>/<q> leave";
  }
  if (page.listsPages) return where + "<number><Enter> go to page  <Space> next  <Esc>/<q> leave";
  return where + "<Space>/<PgDn> next  <b>/<PgUp> back  <Esc>/<q> leave";
}

// Draws one page: banner, page title, its lines in rows 5 to 21, the keys.
void drawPage(Console& console, const std::string& programTitle, const HelpPage& page,
              std::size_t number, std::size_t count, const std::string& digits) {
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
  console.printText(keyLine(page, number, count, digits), Ending::None);
}

}  // namespace

void showHelpPages(Console& console, const std::string& programTitle,
                   const std::vector<HelpPage>& pages) {
  if (pages.empty()) return;
  std::size_t page = 0;
  PageNumberEntry typed;
  for (;;) {
    drawPage(console, programTitle, pages[page], page, pages.size(), typed.digits());
    std::string key = console.readKey();
    const bool extended = key.size() == 2 && key[0] == '\0';
    const int code = extended ? kKeyExtended + static_cast<unsigned char>(key[1])
                              : static_cast<unsigned char>(key[0]);
    const PageNumberEntry::Outcome typing = typed.take(code);
    if (typing == PageNumberEntry::Outcome::Entered) {
      page = typed.chosenPage(pages.size()).value_or(page);
    }
    if (typing != PageNumberEntry::Outcome::NotTaken) continue;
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
