// ASCII letter case and blanks. The program's command words, file names and
// answers are compared byte by byte, never through the locale, so a byte
// beyond ASCII is always left as it is.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

// True for an ASCII letter.
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The lower-case form of an ASCII letter; other bytes unchanged.
inline char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The upper-case form of an ASCII letter; other bytes unchanged.
inline char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text with its ASCII letters in lower case.
inline std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

// The text with its ASCII letters in upper case.
inline std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

// The text without the blanks (spaces and tabs) around it.
inline std::string_view trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace tallimor
