// Delete: asks the range and a confirmation, then removes the stretch.
#include "edit/delete.h"

#include <algorithm>
#include <string>

#include "console/ascii.h"
#include "edit/edit_screen.h"
#include "workspace/input_classifier.h"

namespace tallimor {

std::int16_t removeValues(float* list, std::int16_t dataCount, int from, int to, bool wholeList) {
  // The fill comes before the shift, so the shift can overwrite the zeros; a stretch at the end of
  // the list keeps them.
  std::fill(list + from, list + to + 1, 0.0F);
  if (wholeList) return 0;
  // Nothing follows the stretch, so nothing moves: removing 7 to 10 of 10 leaves 6.
  if (to == dataCount) return static_cast<std::int16_t>(from - 1);
  const int removed = to - from + 1;
  // Goes upwards so that each value is read before its slot is overwritten. With 10 values and 3
  // to 5 removed, list[6] to list[10] move to list[3] to list[7], and the count becomes 7.
  for (int k = to + 1; k <= dataCount; ++k) list[k - removed] = list[k];
  return static_cast<std::int16_t>(dataCount - removed);
}

void deleteData(Console& console, Workspace& ws) {
  if (!openEditScreen(
          console, ws,
          " ------------------------------ Shan Chu -----------------------------------",
          " No data to Delete."))
    return;
  RangeChoice range = selectRange(console, ws, " <a>= all <c>=choose <e>=exit ", ws.dataCount);
  if (range.kind == RangeChoice::Kind::Leave) return;

  console.printText("");
  console.printText(" From ", Ending::None);
  console.printNumber(static_cast<float>(range.from));
  console.printText(" To ", Ending::None);
  console.printNumber(static_cast<float>(range.to));
  console.printText(" will be deleted !!!");
  console.printText("   Are you sure ? Y/N");
  std::string answer = lowerCase(console.inputLine("", true));
  // Any other answer, an empty line included, leaves the list and its count untouched.
  if (answer != "y" && answer != "yes") return;

  ws.dataCount = removeValues(ws.DataList.data(), ws.dataCount, range.from, range.to,
                              range.kind == RangeChoice::Kind::All);
  console.printText("");
  console.printText(" Be deleted .");
  console.pause(2);
}

}  // namespace tallimor
