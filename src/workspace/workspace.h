// The program's one state record, handed by reference to every screen.
//
// The part an emergency save writes (the list, its count, the sum-up result
// and the header text) is kept in one trivially copyable record of fixed
// size, so it can live where a crashing process cannot damage it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

namespace tallimor {

inline constexpr int kListCapacity = 10000;
inline constexpr int kListSlots = 10021;  // slots 0 to 10020
inline constexpr int kMaxThresholds = 20;
inline constexpr int kMaxBands = 21;

// The list and its last sum-up: everything a data file stores.
struct ListRecord {
  // Slot i holds value i for i = 1 to dataCount; slot 0 is not in the list.
  std::array<float, kListSlots> DataList{};
  std::int16_t dataCount = 0;
  std::int16_t resultValid = 0;
  float resultSum = 0;
  float resultAverage = 0;
  std::int16_t resultAboveCount = 0;
  std::int16_t resultBelowCount = 0;
  std::int16_t resultDivideCount = 0;
  // Index 1 to 21; index 0 is unused.
  std::array<std::int16_t, kMaxBands + 1> bandCounts{};
  // The header text stamped into record 1 of every saved data file.
  std::array<char, 32> fileHeaderText{};
};
static_assert(std::is_trivially_copyable_v<ListRecord>);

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

struct Workspace : ListRecord {
  std::string typedLine;
  // Index 1 to 20, high to low, as last loaded from the settings file.
  std::array<float, kMaxThresholds + 1> divideThresholds{};
  std::string fileName;
  std::string filePath;
  std::string statusText;
  std::int16_t statusColor = 0;  // 0 black, 1 green, 2 red, 3 yellow
  std::string headlinePrinting;
  std::string fileNamePrinting;
  std::string numberPrinting;
  std::string printMode;
  std::string resultPrinting;
  // Index 1 to 3.
  std::array<std::int16_t, 4> printColumns{};

  // The trap that handles the next failure; armed, never restored.
  Trap trapInForce = Trap::CrashTrap;

  std::string fileHeader() const { return fileHeaderText.data(); }
  void setFileHeader(const std::string& text);
  ListRecord& listRecord() { return *this; }
  const ListRecord& listRecord() const { return *this; }
};

inline constexpr const char* kFileHeader = "KVB VRNK PROGRAM FILE";

// Start-up values: everything zero or empty, printColumns 1, 27, 53.
void initialiseWorkspace(Workspace& ws);

// Arms a trap: it handles every failure until another one is armed.
inline void armTrap(Workspace& ws, Trap trap) { ws.trapInForce = trap; }

}  // namespace tallimor
