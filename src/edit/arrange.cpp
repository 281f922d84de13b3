// Arrange: asks the range and the direction, then runs the exchange sort.
#include "edit/arrange.h"

#include <string>

#include "edit/edit_screen.h"

namespace tallimor {
namespace {

// One pass of the sort for every i; the value at i is kept in a register and
// written back only on an exchange, which leaves the stored values exactly
// where the textbook loop leaves them.
template <typename OutOfOrder>
void exchangeSort(float* list, int from, int to, OutOfOrder outOfOrder) {
  for (int i = from; i <= to - 1; ++i) {
    float atI = list[i];
    for (int j = i + 1; j <= to; ++j) {
      float atJ = list[j];
      if (outOfOrder(atI, atJ)) {
        list[j] = atI;
        atI = atJ;
      }
    }
    list[i] = atI;
  }
}

}  // namespace

void arrangeValues(float* list, int from, int to, bool descending) {
  if (descending) {
    exchangeSort(list, from, to, [](float a, float b) { return a < b; });
  } else {
    exchangeSort(list, from, to, [](float a, float b) { return a > b; });
  }
}

void arrangeData(Console& console, Workspace& ws) {
  if (!openEditScreen(
          console, ws,
          " -------------------------------- Arrange ----------------------------------",
          " No data to Arrange."))
    return;
  RangeChoice range =
      selectRange(console, ws, " < a >= all < c >=choose < e >=exit ", ws.dataCount);
  if (range.kind == RangeChoice::Kind::Leave) return;
  console.printText("");

  std::string direction;
  while (direction != ">" && direction != "<") {
    direction = console.inputLine(" max to min ( > ) OR min to max ( < ) ? ", false);
  }
  arrangeValues(ws.DataList.data(), range.from, range.to, direction == ">");
  console.printText("");
  console.printText("   Ready !!!");
  console.pause(2);
}

}  // namespace tallimor
