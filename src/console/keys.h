// Key codes delivered by devices. Codes 0 to 255 are the bytes of console
// text (13 Enter, 8 Backspace, 27 Esc); keys without a character (function
// and cursor keys) have codes from 256 up, so they match no letter, digit
// or Esc.
#pragma once

namespace tallimor {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;

// Extended keys: 256 plus the old scan code, as readKey returns them
// (a zero byte followed by the scan code).
inline constexpr int kKeyExtended = 256;
inline constexpr int kKeyUp = kKeyExtended + 72;
inline constexpr int kKeyDown = kKeyExtended + 80;
inline constexpr int kKeyLeft = kKeyExtended + 75;
inline constexpr int kKeyRight = kKeyExtended + 77;
inline constexpr int kKeyHome = kKeyExtended + 71;
inline constexpr int kKeyEnd = kKeyExtended + 79;
inline constexpr int kKeyPageUp = kKeyExtended + 73;
inline constexpr int kKeyPageDown = kKeyExtended + 81;
inline constexpr int kKeyInsert = kKeyExtended + 82;
inline constexpr int kKeyDelete = kKeyExtended + 83;
inline constexpr int kKeyF1 = kKeyExtended + 59;  // F1 to F10: 59 to 68
inline constexpr int kKeyF11 = kKeyExtended + 133;
inline constexpr int kKeyF12 = kKeyExtended + 134;
inline constexpr int kKeyUnknown = kKeyExtended + 255;  // any other key

}  // namespace tallimor
