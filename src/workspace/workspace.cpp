// The Workspace's start-up values.
#include "workspace/workspace.h"

#include <algorithm>

namespace tallimor {

// Stores the header text zero-filled and cut one short of its array, so fileHeader() finds an end,
// and resets the Workspace with print columns 26 apart.
void Workspace::setFileHeader(const std::string& text) {
  fileHeaderText.fill('\0');
  std::copy_n(text.begin(), std::min(text.size(), fileHeaderText.size() - 1),
              fileHeaderText.begin());
}

void initialiseWorkspace(Workspace& ws) {
  ws = Workspace{};
  for (int i = 1; i <= 3; ++i)
    ws.printing.printColumns[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * 26 - 25);
}

}  // namespace tallimor
