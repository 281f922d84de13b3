// std::from_chars where the C++ library has it for floating point (GCC's
// since 11); elsewhere (clang's libc++ before 20, as macOS and the BSDs
// have it) strtod in the C locale, which this thread takes for the call,
// given only what from_chars would read.
#include "system/decimal_reading.h"

#include <cstring>

#include "system/forced_fallbacks.h"

#if !defined(__cpp_lib_to_chars) || TALLIMOR_FALLBACKS_FORCED
#include <locale.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>
#if defined(__APPLE__)
#include <xlocale.h>
#endif
#endif

namespace tallimor {

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && !TALLIMOR_FALLBACKS_FORCED
  return std::from_chars(first, last, value);
#else
  const char* digits = first < last && *first == '-' ? first + 1 : first;
  // strtod's blanks, plus sign and hexadecimal are none of from_chars's.
  if (digits == last || std::strchr("+ \t\n\v\f\r", *digits) != nullptr) {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    text.resize(static_cast<std::size_t>(digits - first) + 1);  // the 0 alone
  }
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t before = uselocale(classic);
  char* stop = nullptr;
  errno = 0;
  const double read = std::strtod(text.c_str(), &stop);
  const int error = errno;
  uselocale(before);
  if (stop == text.c_str()) return {first, std::errc::invalid_argument};
  const char* const end = first + (stop - text.c_str());
  if (error == ERANGE) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc{}};
#endif
}

}  // namespace tallimor
