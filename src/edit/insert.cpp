// Insert: its own menu, three ways of gathering values into InsertBuffer,
// and the adding of the gathered values to the list.
//
// InsertBuffer lives exactly as long as the Insert screen, whichever way it
// is left (a failure included). The list changes only when the gathered
// values are added, all at once. Every way of gathering keeps dataCount plus
// the values gathered within the list's capacity, which also keeps them
// within InsertBuffer: a position to insert after exists only when the list
// holds a value, so at most 9999 values are gathered into slots 1 to 9999.
#include "edit/insert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/ascii.h"
#include "edit/edit_screen.h"
#include "workspace/input_classifier.h"

namespace tallimor {
namespace {

// Slots 0 to 9999; the values of one insertion occupy slots 1 on.
constexpr int kInsertSlots = 10000;

// The values gathered for one insertion and where they go.
struct Gathered {
  int insertAfter;
  int insertedCount;
};

// Clears the screen and shows the Insert menu with the file name and count.
void drawInsertMenu(Console& console, const Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(" ------------------------------ Cha Ru -------------------------------------");
  console.printText(" File name :" + ws.fileName);
  console.printText(" Data :", Ending::None);
  console.printNumber(ws.dataCount, Ending::LineEnd);
  for (const char* line :
       {"", " 1.Insert some data", " 2.Insert random data", " 3.Copy", " 4.Exit"}) {
    console.printText(line);
  }
}

// Says the values would not fit; the menu drawn next clears the screen, so
// the refusal stays a moment (a key ends it early).
void refuseOverflow(Console& console) {
  console.printText(" It will over flow !!!");
  console.pause(1);
}

// Asks " Insert to : " until a position of the list is typed.
int askInsertPosition(Console& console, const Workspace& ws) {
  for (;;) {
    std::int32_t position = console.inputLong(" Insert to : ", false);
    if (position >= 1 && position <= ws.dataCount) return position;
  }
}

// Typed mode: values typed one by one until the count is reached or "end"
// is confirmed. Without a set count the typing also ends when the list
// would be full. Nothing when the count is refused.
std::optional<Gathered> gatherTyped(Console& console, Workspace& ws, std::vector<float>& buffer) {
  const int insertAfter = askInsertPosition(console, ws);
  const int requested = console.inputInteger(" How many : ", false);
  // A count of 0 or below sets no room aside, so it needs room for one value.
  if (ws.dataCount + requested > kListCapacity ||
      (requested <= 0 && ws.dataCount >= kListCapacity)) {
    refuseOverflow(console);
    return std::nullopt;
  }
  console.printText("");
  console.printText(" Inserting:");
  console.printText(" Input 'end' to stop insert in any time...");

  int inserted = 0;
  for (;;) {
    console.printText(" No. ", Ending::None);
    console.printNumber(static_cast<float>(inserted + 1));
    console.printText(" Insert");
    std::string line = lowerCase(console.inputLine("", true));
    if (line == "end") {
      if (requested != 0 && requested <= inserted) break;
      if (requested != 0) {
        console.printText(" Insert ", Ending::None);
        console.printNumber(static_cast<float>(inserted));
        console.printText(" in ", Ending::None);
        console.printNumber(static_cast<float>(requested), Ending::LineEnd);
      }
      std::string answer = console.inputLine(" Stop Inserting ? Y/N ", false);
      if (answer == "n" || answer == "N") continue;
      break;
    }
    switch (classifyInput(ws, line)) {
      case InputKind::Number:
        ++inserted;
        buffer[static_cast<std::size_t>(inserted)] = inputValue(line);
        break;
      case InputKind::Empty:
        console.printText(" Please input number:");
        break;
      case InputKind::CommandWord:
      case InputKind::Bad:
        console.printText(" Data error!");
        break;
    }
    if (requested == 0) {
      if (ws.dataCount + inserted >= kListCapacity) break;
    } else if (inserted >= requested) {
      break;
    }
  }
  return Gathered{insertAfter, inserted};
}

// One random value from r in [0, 1): a whole number from Min to Max, or a
// single from Min up to, not including, Max. Worked in double so that wide
// bounds do not overflow; the single is kept below Max when rounding would
// reach it.
float randomValue(float r, float min, float max, bool whole) {
  const double span = static_cast<double>(max) - static_cast<double>(min);
  if (whole) return static_cast<float>(std::floor(r * (span + 1.0) + min));
  float value = static_cast<float>(r * span + min);
  if (value >= max && min < max) value = std::nextafter(max, min);
  return value;
}

// Random mode: bounds, a count and the kind of number, then the draws.
// Nothing when the count is refused.
std::optional<Gathered> gatherRandom(Console& console, const Workspace& ws,
                                     std::vector<float>& buffer) {
  console.printText(" Insert random number :");
  const int insertAfter = askInsertPosition(console, ws);
  console.printText(" Bound >>>>>>>>>>>>>");
  float min = 0;
  float max = 0;
  do {
    min = console.inputNumber(" Min : ", false);
    max = console.inputNumber(" Max : ", false);
  } while (!(min <= max));
  const int requested = console.inputInteger(" How many : ", false);
  // Random values can bring the list to 9999 values at most.
  if (requested < 1 || ws.dataCount + requested >= kListCapacity) return std::nullopt;
  const bool whole =
      console.inputLine(" <i>=Integer number, <s>=Single-precision floating-point number", false) ==
      "i";
  for (int j = 1; j <= requested; ++j) {
    buffer[static_cast<std::size_t>(j)] = randomValue(console.randomUnit(), min, max, whole);
  }
  return Gathered{insertAfter, requested};
}

// Copy mode: a stretch of the list, copied before the list changes so it may
// go into or next to itself. Nothing when the copy would overfill the list.
std::optional<Gathered> gatherCopy(Console& console, const Workspace& ws,
                                   std::vector<float>& buffer) {
  console.printText(" Copy :");
  const int insertAfter = askInsertPosition(console, ws);
  auto [from, to] = askPositions(console, " Copy from : ", " Copy to : ", ws.dataCount);
  const int count = to - from + 1;
  if (ws.dataCount + count > kListCapacity) {
    refuseOverflow(console);
    return std::nullopt;
  }
  std::copy(ws.DataList.begin() + from, ws.DataList.begin() + to + 1, buffer.begin() + 1);
  return Gathered{insertAfter, count};
}

// Shows the adding messages, opens the list and puts the gathered values in.
void addToList(Console& console, Workspace& ws, const std::vector<float>& buffer,
               Gathered gathered) {
  console.printText("");
  console.printText(" Insert is stop.");
  console.printText(" You have inserted ", Ending::None);
  console.printNumber(static_cast<float>(gathered.insertedCount));
  console.printText(" Data");
  console.printText(" Adding to data list , please wait ...");
  console.present();
  ws.dataCount = insertValues(ws.DataList.data(), ws.dataCount, gathered.insertAfter,
                              buffer.data() + 1, gathered.insertedCount);
  console.printText(" Ready!");
  console.pause(2);
}

}  // namespace

std::int16_t insertValues(float* list, int dataCount, int insertAfter, const float* gathered,
                          int insertedCount) {
  // Moving the tail back from its last value down is what copy_backward does.
  std::copy_backward(list + insertAfter + 1, list + dataCount + 1,
                     list + dataCount + 1 + insertedCount);
  std::copy(gathered, gathered + insertedCount, list + insertAfter + 1);
  return static_cast<std::int16_t>(dataCount + insertedCount);
}

void insertData(Console& console, Workspace& ws) {
  std::vector<float> insertBuffer(kInsertSlots);
  for (;;) {
    drawInsertMenu(console, ws);
    std::string key = console.readKey();
    console.printText("");
    if (key == "\x1b" || key == "4") return;
    // With an empty list there is no position to insert after: the modes
    // are not started and the menu is drawn again.
    if (ws.dataCount == 0) continue;

    std::optional<Gathered> gathered;
    if (key == "1") {
      gathered = gatherTyped(console, ws, insertBuffer);
    } else if (key == "2") {
      gathered = gatherRandom(console, ws, insertBuffer);
    } else if (key == "3") {
      gathered = gatherCopy(console, ws, insertBuffer);
    } else {
      continue;
    }
    if (!gathered) return;
    addToList(console, ws, insertBuffer, *gathered);
  }
}

}  // namespace tallimor
