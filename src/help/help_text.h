// Helpers for writing help pages: a page's lines from one block of text,
// and the contents page that leads each help program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/help_pager.h"

namespace tallimor {

// The lines of a block of text, one per line; a newline right at the start
// of the block is skipped, so a page can be written as a raw string.
std::vector<std::string> helpLines(std::string_view block);

// The closing lines of a contents page: an empty line, then the keys of the
// pager, with what Esc and q lead back to.
std::vector<std::string> pagerKeysHelp(const std::string& leaving);

// The pages with a contents page in front that lists every page by its
// number in the pager, in two columns, followed by the closing lines.
std::vector<HelpPage> withContents(std::vector<HelpPage> pages,
                                   const std::vector<std::string>& closing);

}  // namespace tallimor
