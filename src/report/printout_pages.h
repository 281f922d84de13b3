// The printout of a print job as PDF pages: the very lines the line printer
// gets, 80 columns in a monospaced font, 66 lines a page, a new page where
// the printout runs past one or holds a form feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/document.h"

namespace tallimor {

inline constexpr int kPrintoutLinesAPage = 66;
inline constexpr int kPrintoutColumns = 80;

// The printout's bytes split into pages of lines, each line as UTF-8 (the
// bytes are the console's code page; a line ends in LF, with or without CR).
std::vector<std::vector<std::string>> printoutPageLines(std::string_view bytes);

// The pages that draw those lines.
std::vector<PageDrawing> printoutPages(const std::vector<std::vector<std::string>>& pageLines);

}  // namespace tallimor
