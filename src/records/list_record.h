// The plain records that the files, the screens and the tool all share: the
// list with its last sum-up, as a data file stores it, and its limits. It
// knows nothing of the program that keeps it, so the file layouts below the
// main loop can read and write it.
//
// The record is trivially copyable and of fixed size, so it can live where
// a crashing process cannot damage it.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

namespace tallimor {

inline constexpr int kListCapacity = 10000;
inline constexpr int kListSlots = 10021;  // slots 0 to 10020
inline constexpr int kMaxThresholds = 20;
inline constexpr int kMaxBands = 21;

// The last sum-up of a list as the list keeps it: resultValid 1 when a
// result is held, its figures and bands below.
struct SumUpResult {
  std::int16_t resultValid = 0;
  float resultSum = 0;
  float resultAverage = 0;
  std::int16_t resultAboveCount = 0;
  std::int16_t resultBelowCount = 0;
  std::int16_t resultDivideCount = 0;
  // Index 1 to 21; index 0 is unused.
  std::array<std::int16_t, kMaxBands + 1> bandCounts{};
};

// The list and its last sum-up: everything a data file stores.
struct ListRecord {
  // Slot i holds value i for i = 1 to dataCount; slot 0 is not in the list.
  std::array<float, kListSlots> DataList{};
  std::int16_t dataCount = 0;
  SumUpResult result;
  // The header text stamped into record 1 of every saved data file.
  std::array<char, 32> fileHeaderText{};
};
static_assert(std::is_trivially_copyable_v<ListRecord>);

// The header text of every data file the program writes.
inline constexpr const char* kFileHeader = "KVB VRNK PROGRAM FILE";

}  // namespace tallimor
