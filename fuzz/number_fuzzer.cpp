// Fuzzes the number syntax and the number form. Any bytes as a text must read
// as the C library reads the same number once blanks are dropped and D is
// written E, stopping where the number ends; the first four bytes as a single
// must print in the number form made from the single's exact decimal value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// The number form of a finite single built from the exact decimal expansion
// the C library prints: rounded half up to seven significant digits,
// trailing zeros dropped, then in fixed notation when the power of ten e lies
// from -7 to 7 and the digits n with e make at most seven, else in exponent
// notation.
std::string expectedForm(float value) {
  if (value == 0) return " 0";
  char expansion[200];
  std::snprintf(expansion, sizeof expansion, "%.150e", std::fabs(static_cast<double>(value)));
  // "d.ddd...e+XX": every digit of a single's value is there.
  std::uint32_t digits = static_cast<std::uint32_t>(expansion[0] - '0');
  for (int i = 2; i < 8; ++i) digits = digits * 10 + static_cast<std::uint32_t>(expansion[i] - '0');
  int power = std::atoi(std::strchr(expansion, 'e') + 1) - 6;
  if (expansion[8] >= '5') ++digits;
  if (digits == 10000000) {
    digits = 1000000;
    ++power;
  }
  while (digits % 10 == 0) {
    digits /= 10;
    ++power;
  }
  const std::string shown = std::to_string(digits);
  const int n = static_cast<int>(shown.size());
  std::string form(1, value < 0 ? '-' : ' ');
  if (power >= -7 && power <= 7 && n + power <= 7) {
    if (power >= 0) return form + shown + std::string(static_cast<std::size_t>(power), '0');
    if (n + power > 0) {
      return form + shown.substr(0, static_cast<std::size_t>(n + power)) + "." +
             shown.substr(static_cast<std::size_t>(n + power));
    }
    return form + "." + std::string(static_cast<std::size_t>(-(n + power)), '0') + shown;
  }
  form += shown.substr(0, 1);
  if (n > 1) form += "." + shown.substr(1);
  const int exponent = power + n - 1;
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return form + tail;
}

// Checks the number form of a single.
void checkNumberText(float value) {
  const std::string text = numberText(value);
  if (!std::isfinite(value)) {
    check(text == (std::isnan(value) ? " nan"
                   : value > 0       ? " inf"
                                     : "-inf"),
          "a single that is not finite prints as such");
    return;
  }
  check(text == expectedForm(value), "the number form of a single");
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
