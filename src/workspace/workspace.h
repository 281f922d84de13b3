// The program's one state record, handed by reference to every screen.
//
// The part an emergency save writes (the list, its count, the sum-up result
// and the header text) is the list record it derives from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "records/list_record.h"

namespace tallimor {

// The error trap in force: who handles the next failure.
enum class Trap {
  CrashTrap,
  InputTrap,
  FileTrap,
  PrintTrap,
  LogMissingTrap,
  RestoreTrap,
  SaveFailureTrap,
  LogFailureTrap,
};

// The colour of the main screen's status line; Black leaves the screen's
// own colours.
enum class StatusColour : std::int16_t { Black = 0, Green = 1, Red = 2, Yellow = 3 };

// The main screen's status line: what the last input came to.
struct StatusLine {
  std::string text;
  StatusColour colour = StatusColour::Black;
};

// What a printout and its preview show: each "y" or "n" as answered, the
// layout "1", "3" or "c", all empty until the printing settings are first
// answered; and the columns of three values a line.
struct PrintSettings {
  std::string headlinePrinting;
  std::string fileNamePrinting;
  std::string numberPrinting;
  std::string printMode;
  std::string resultPrinting;
  // Index 1 to 3.
  std::array<std::int16_t, 4> printColumns{};
};

struct Workspace : ListRecord {
  std::string typedLine;
  // Index 1 to 20, high to low, as last loaded from the settings file.
  std::array<float, kMaxThresholds + 1> divideThresholds{};
  std::string fileName;
  std::string filePath;
  StatusLine status;
  PrintSettings printing;

  // The trap that handles the next failure; armed, never restored.
  Trap trapInForce = Trap::CrashTrap;

  std::string fileHeader() const { return fileHeaderText.data(); }
  void setFileHeader(const std::string& text);
  ListRecord& listRecord() { return *this; }
  const ListRecord& listRecord() const { return *this; }
};

// Start-up values: everything zero or empty, printColumns 1, 27, 53.
void initialiseWorkspace(Workspace& ws);

// Arms a trap: it handles every failure until another one is armed.
inline void armTrap(Workspace& ws, Trap trap) { ws.trapInForce = trap; }

}  // namespace tallimor
