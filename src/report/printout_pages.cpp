// The font size follows the paper, so 66 lines fill its height and 80
// columns fit its width on A4 and Letter alike.
#include "report/printout_pages.h"

#include <algorithm>
#include <cstdint>

#include "console/code_page.h"

namespace tallimor {
namespace {

constexpr double kPrintoutMargin = 36;
constexpr double kLineToSize = 1.18;    // a line's height to the font's size
constexpr double kMonoAdvance = 0.602;  // DejaVu Sans Mono's advance to its size

}  // namespace

std::vector<std::vector<std::string>> printoutPageLines(std::string_view bytes) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  const auto endLine = [&] {
    if (pages.back().size() == kPrintoutLinesAPage) pages.emplace_back();
    pages.back().push_back(line);
    line.clear();
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == '\n') {
      endLine();
    } else if (byte == '\r') {
      // Part of a line end; the line feed ends the line.
    } else if (byte == '\f') {
      if (!line.empty()) endLine();
      pages.emplace_back();
    } else if (byte >= 0x20 && byte != 0x7F && byte < 0x80) {
      line += static_cast<char>(byte);
    } else {
      appendUtf8(line, glyphFor(byte));
    }
  }
  if (!line.empty()) endLine();
  // A form feed at the very end starts no page of its own.
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

std::vector<PageDrawing> printoutPages(const std::vector<std::vector<std::string>>& pageLines) {
  std::vector<PageDrawing> pages;
  for (const std::vector<std::string>& lines : pageLines) {
    pages.push_back([&lines](Canvas& canvas, const Paper& paper) {
      const double byHeight =
          (paper.height - 2 * kPrintoutMargin) / kPrintoutLinesAPage / kLineToSize;
      const double byWidth = (paper.width - 2 * kPrintoutMargin) / kPrintoutColumns / kMonoAdvance;
      const Font font{std::min(byHeight, byWidth), false, true};
      const double line = font.size * kLineToSize;
      // Each line on its own, so a long one never pushes the next down.
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        canvas.text(kPrintoutMargin, kPrintoutMargin + line * static_cast<double>(i), lines[i],
                    font);
      }
    });
  }
  return pages;
}

}  // namespace tallimor
