// Fuzzes the number syntax and the number form. Any bytes as a text must read
// as the C library reads the same number once blanks are dropped and D is
// written E, stopping where the number ends; the first four bytes as a single
// must print as a sign and at most seven significant digits that read back
// within half a unit of the seventh digit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/number_form.h"
#include "fuzz_check.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The part of the text the scanner read, without its blanks, D written E,
// and an exponent letter or sign with no digits behind it dropped.
std::string cleanNumber(std::string_view text) {
  std::string clean;
  for (char c : text) {
    if (isNumberBlank(c)) continue;
    clean += (c == 'd' || c == 'D') ? 'e' : c;
  }
  if (!clean.empty() && (clean.back() == '+' || clean.back() == '-')) clean.pop_back();
  if (!clean.empty() && (clean.back() == 'e' || clean.back() == 'E')) clean.pop_back();
  return clean;
}

// Checks the scan of the text against the C library's reading.
void checkScan(std::string_view text) {
  const NumberScan scan = scanNumber(text);
  check(scan.end <= text.size(), "the scan ends inside the text");
  std::size_t next = scan.end;
  while (next < text.size() && isNumberBlank(text[next])) ++next;
  check(next == text.size() || !isDigit(text[next]), "the scan stops only where digits stop");

  const std::string clean = cleanNumber(text.substr(0, scan.end));
  const std::size_t exponent = clean.find_first_of("eE");
  const std::string_view mantissa = std::string_view(clean).substr(0, exponent);
  const bool digits = mantissa.find_first_of("0123456789") != std::string_view::npos;
  check(scan.hasDigits == digits, "hasDigits tells whether the number has a digit");
  check(digits || exponent == std::string::npos, "an exponent is read only behind digits");

  double expected = 0;
  if (digits) {
    char* end = nullptr;
    expected = std::strtod(clean.c_str(), &end);
    check(end == clean.c_str() + clean.size(), "the part read is a whole number");
  }
  check(scan.value == expected, "the value is the correctly rounded double");
  check(!(scan.value == 0 && std::signbit(scan.value)), "a zero is never negative");
  check(numberValue(text) == scan.value, "numberValue is the scanned value");
}

// Checks the number form of a single against its value.
void checkNumberText(float value) {
  const std::string text = numberText(value);
  if (!std::isfinite(value)) {
    check(text == (std::isnan(value) ? " nan"
                   : value > 0       ? " inf"
                                     : "-inf"),
          "a single that is not finite prints as such");
    return;
  }
  check(text.size() >= 2 && text[0] == (value < 0 ? '-' : ' '), "the form starts with its sign");
  int significant = 0;
  bool leading = true;
  std::size_t i = 1;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    const char c = text[i];
    check(isDigit(c) || c == '.', "the form's digits are digits and a point");
    if (isDigit(c) && (c != '0' || !leading)) {
      leading = false;
      ++significant;
    }
  }
  check(significant <= 7, "at most seven significant digits");
  if (i < text.size()) {
    check(text.size() >= i + 4 && (text[i + 1] == '+' || text[i + 1] == '-'),
          "an exponent has a sign and at least two digits");
    for (std::size_t k = i + 2; k < text.size(); ++k) check(isDigit(text[k]), "exponent digits");
  }
  const double back = numberValue(text);
  const double exact = value;
  check(std::fabs(back - exact) <= 5.0000001e-7 * std::fabs(exact),
        "the form reads back within half a unit of its seventh digit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkScan(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size >= 4) {
    float value = 0;
    std::memcpy(&value, data, sizeof value);
    checkNumberText(value);
  }
  return 0;
}
