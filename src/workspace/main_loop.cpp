// The main data-entry screen, its command words and the File menu.
#include "workspace/main_loop.h"

#include <string>

#include "console/ascii.h"
#include "workspace/input_classifier.h"
#include "workspace/new_file.h"
#include "workspace/start_menu.h"

namespace tallimor {
namespace {

const std::string kEqualsRule = " " + std::string(79, '=');
const std::string kDashRule = " " + std::string(79, '-');

void runScreen(const Screen& screen, Console& console, Workspace& ws) {
  if (screen) screen(console, ws);
}

// The status line, in its colour; black leaves the screen's own.
void drawStatusLine(Console& console, const StatusLine& status) {
  switch (status.colour) {
    case StatusColour::Black:
      break;
    case StatusColour::Green:
      console.setColor(2);
      break;
    case StatusColour::Red:
      console.setColor(4);
      break;
    case StatusColour::Yellow:
      console.setColor(14);
      break;
  }
  console.printText(status.text);
  console.setColor(0);
}

// Rows 1 to 4, the list window and the rules, the status line and the help.
void drawMainScreen(Console& console, const Workspace& ws) {
  console.clearScreen();
  console.printText("");
  console.printText(" ------------------------------ Tallimor 1.5 ------------------------------");
  console.printText(" Tallimor: the marks of a class, kept, summed up and printed  || ",
                    Ending::None);
  console.printText(ws.fileName);
  console.printText(kEqualsRule);

  console.locate(5);
  const int first = ws.dataCount < 12 ? 1 : ws.dataCount - 11;
  for (int i = first; i <= ws.dataCount; ++i) {
    console.printNumber(static_cast<float>(i));
    console.printText(" : ", Ending::None);
    console.printNumber(ws.DataList[static_cast<std::size_t>(i)], Ending::LineEnd);
  }

  console.locate(17);
  console.printText(kDashRule);
  console.locate(19);
  console.printText(kDashRule);
  drawStatusLine(console, ws.status);
  console.locate(21);
  console.printText(kEqualsRule);
  console.printText(" Input <help>=help <start>=start <file>=file <edit>=edit <scan>=scan.");
  console.printText(kEqualsRule);
}

void fileMenu(Console& console, Workspace& ws, const MainLoopScreens& screens) {
  console.clearScreen();
  console.printText("");
  console.printText("                                   File  Menu");
  console.printText(" " + std::string(75, '-'));
  for (const char* line : {" 1. New", " 2. Open", " 3. Save", " 4. Print", " 5. Help",
                           " 6. Exit Menu", " 7. Exit The Program"}) {
    console.printText(line);
  }
  console.printText("");
  console.printText(" Press number to choose.");

  std::string key = console.readKey();
  if (key == "1") {
    if (askAndSaveFirst(console, ws, screens.saveFile)) newFile(ws);
  } else if (key == "2") {
    runScreen(screens.openFile, console, ws);
  } else if (key == "3") {
    if (screens.saveFile) screens.saveFile(console, ws);
  } else if (key == "4") {
    runScreen(screens.printingMenu, console, ws);
  } else if (key == "5") {
    console.runShell("TM15_H.EXE");
  } else if (key == "7") {
    if (askAndSaveFirst(console, ws, screens.saveFile)) exitScreen(console);
  }
  // Esc, "6" and every other key return to the main screen.
}

void runCommandWord(Console& console, Workspace& ws, const MainLoopScreens& screens) {
  ws.typedLine = lowerCase(ws.typedLine);
  if (ws.typedLine == "file") {
    ws.status.text = " Input right .";
    ws.status.colour = StatusColour::Black;
    fileMenu(console, ws, screens);
    return;
  }
  // Blanks around the word pass the classifier but not this comparison:
  // such a line runs nothing.
  if (ws.typedLine == "help") {
    console.runShell("RNK_HELP.EXE");
  } else if (ws.typedLine == "scan") {
    runScreen(screens.dataScanning, console, ws);
  } else if (ws.typedLine == "start") {
    runScreen(screens.sumUpInteractive, console, ws);
  } else if (ws.typedLine == "edit") {
    runScreen(screens.editMenu, console, ws);
  }
  ws.status.text = " Input right.";
  ws.status.colour = StatusColour::Black;
}

}  // namespace

void mainLoopPass(Console& console, Workspace& ws, const MainLoopScreens& screens) {
  armTrap(ws, Trap::CrashTrap);
  drawMainScreen(console, ws);
  if (ws.dataCount >= kListCapacity) {
    // Shown from the next pass on, unless this line sets another status.
    ws.status.text = " Warning !  Data memory is full !!! ( Max=10000)";
    ws.status.colour = StatusColour::Green;
  }
  console.locate(18);
  ws.typedLine = console.inputLine(" Input Data/Command : ", false);
  InputKind kind = classifyInput(ws, ws.typedLine);
  armTrap(ws, Trap::CrashTrap);

  switch (kind) {
    case InputKind::Empty:
      ws.status.text = " No number .";
      ws.status.colour = StatusColour::Yellow;
      break;
    case InputKind::Number:
      if (ws.dataCount < kListCapacity) {
        // The value is in its slot before the count takes it in, so a list
        // copied at any moment (the supervisor's, after a crash) is whole.
        ws.DataList[static_cast<std::size_t>(ws.dataCount) + 1] = inputValue(ws.typedLine);
        ++ws.dataCount;
        ws.status.text = " Input right .";
        ws.status.colour = StatusColour::Green;
      }
      break;
    case InputKind::CommandWord:
      runCommandWord(console, ws, screens);
      break;
    case InputKind::Bad:
      ws.status.text = " Error data or command !!!";
      ws.status.colour = StatusColour::Red;
      break;
  }
}

void mainLoop(Console& console, Workspace& ws, const MainLoopScreens& screens) {
  for (;;) {
    runTrapped(console, ws, screens, [&] { mainLoopPass(console, ws, screens); });
  }
}

}  // namespace tallimor
