// Only the tests set the variable: a user never needs it, and a value that
// is not a plain factor in (0, 1] leaves every timing as it is. The factor
// is written with a point whatever the user's locale, which the program has
// taken by then.
#include "console/time_scale.h"

#include <charconv>
#include <cstring>

#if !defined(__cpp_lib_to_chars)
#include <locale>
#include <sstream>
#endif

namespace tallimor {
namespace {

// The number the whole text writes, or false.
bool plainNumber(const char* text, double& number) {
  const char* const end = text + std::strlen(text);
#if defined(__cpp_lib_to_chars)
  const std::from_chars_result read = std::from_chars(text, end, number);
  return read.ec == std::errc{} && read.ptr == end;
#else
  // A C++ library without from_chars for floating point (libc++ before 20):
  // the classic locale's stream, given only what from_chars would take (no
  // blanks, no plus sign before the number, no hexadecimal).
  if (std::strspn(text, "0123456789.eE+-") != std::strlen(text) || *text == '+') return false;
  std::istringstream in(std::string(text, end));
  in.imbue(std::locale::classic());
  in >> number;
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
#endif
}

}  // namespace

double timeScaleFrom(const char* setting) {
  if (setting == nullptr) return 1;
  double factor = 0;
  if (!plainNumber(setting, factor) || !(factor > 0 && factor <= 1)) return 1;
  return factor;
}

}  // namespace tallimor
