// A page's lines from a block of text, and the contents page.
#include "help/help_text.h"

#include <string>

namespace tallimor {

std::vector<std::string> helpLines(std::string_view block) {
  if (block.starts_with('\n')) block.remove_prefix(1);
  std::vector<std::string> lines;
  while (!block.empty()) {
    std::size_t end = block.find('\n');
    lines.emplace_back(block.substr(0, end));
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> pagerKeysHelp(const std::string& leaving) {
  return {"", " Space, Enter, PgDn, Down or n: next page.  b, p, PgUp or Up: back.",
          " Home: first page.  End: last page.  Esc or q: " + leaving,
          " A page's number, then Enter: that page."};
}

std::vector<HelpPage> withContents(std::vector<HelpPage> pages,
                                   const std::vector<std::string>& closing) {
  // Two columns, read downwards, so that twenty titles fit one page.
  constexpr std::size_t kColumnWidth = 39;
  const std::size_t rows = (pages.size() + 1) / 2;
  HelpPage contents{"Contents", std::vector<std::string>(rows, ""), true};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The contents page itself is page 1, so the others start at 2.
    std::string number = std::to_string(i + 2);
    std::string entry =
        std::string(number.size() < 2 ? 4 : 3, ' ') + number + "  " + pages[i].title;
    std::string& line = contents.lines[i % rows];
    if (i >= rows) line.resize(kColumnWidth, ' ');
    line += entry;
  }
  contents.lines.insert(contents.lines.end(), closing.begin(), closing.end());
  pages.insert(pages.begin(), std::move(contents));
  return pages;
}

}  // namespace tallimor
