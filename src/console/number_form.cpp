// The number form is rounded on the exact decimal value of the single, which
// the standard conversion of the double it widens to writes out in full.
// Reading goes the other way through a clean digit string handed to the
// standard correctly rounded conversion.
#include "console/number_form.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "system/decimal_reading.h"

namespace tallimor {
namespace {

// A number of up to seven significant digits times a power of ten.
struct Rounded {
  std::uint32_t digits;  // no trailing zeros, below ten million, not 0
  int power;
};

// Writes the decimal digits of the value at out and returns how many.
int writeDigits(std::uint32_t value, char* out) {
  char reversed[10];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

// Rounds a non-zero finite magnitude to seven significant digits, half up
// on its exact value. The double it widens to holds it without loss, and
// 112 significant digits hold the exact decimal value of any single (a
// 24-bit significand times 5^149 at the smallest), so the scientific form
// with 111 digits after the point is that value itself.
Rounded roundToSeven(float magnitude) {
  char text[128];
  const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                                     std::chars_format::scientific, 111);
  // text holds d.ddd...de[+-]x; the digits are text[0] and text[2] onwards.
  std::uint32_t digits = static_cast<std::uint32_t>(text[0] - '0');
  for (int i = 2; i < 8; ++i) digits = digits * 10 + static_cast<std::uint32_t>(text[i] - '0');
  const char* sign = std::find(text, written.ptr, 'e') + 1;
  int exponent = 0;
  std::from_chars(*sign == '+' ? sign + 1 : sign, written.ptr, exponent);
  int power = exponent - 6;
  // Digits beyond the eighth are exact and so only count when it is 5 or more.
  if (text[8] >= '5') {
    ++digits;
    if (digits == 10000000u) {
      digits = 1000000u;
      ++power;
    }
  }
  while (digits % 10 == 0) {
    digits /= 10;
    ++power;
  }
  return {digits, power};
}

// Writes the number form of a non-zero finite magnitude at out and returns
// the position after it.
char* writeMagnitude(Rounded number, char* out) {
  char digits[10];  // room for any 32-bit value
  int n = writeDigits(number.digits, digits);
  int e = number.power;
  if (e >= -7 && e <= 7 && n + e <= 7) {
    if (e >= 0) {
      for (int i = 0; i < n; ++i) *out++ = digits[i];
      for (int i = 0; i < e; ++i) *out++ = '0';
    } else if (n + e > 0) {
      for (int i = 0; i < n + e; ++i) *out++ = digits[i];
      *out++ = '.';
      for (int i = n + e; i < n; ++i) *out++ = digits[i];
    } else {
      *out++ = '.';
      for (int i = 0; i < -(n + e); ++i) *out++ = '0';
      for (int i = 0; i < n; ++i) *out++ = digits[i];
    }
    return out;
  }
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    for (int i = 1; i < n; ++i) *out++ = digits[i];
  }
  int exponent = e + n - 1;
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  if (magnitude < 10) *out++ = '0';
  char exponentDigits[10];
  int exponentCount = writeDigits(magnitude, exponentDigits);
  for (int i = 0; i < exponentCount; ++i) *out++ = exponentDigits[i];
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string numberText(float value) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  bool negative = (bits >> 31) != 0;
  int biased = static_cast<int>((bits >> 23) & 0xff);
  std::uint32_t fraction = bits & 0x7fffff;

  if (biased == 0xff) {
    // Never printed by the program; a readable text rather than digits.
    if (fraction != 0) return " nan";
    return negative ? "-inf" : " inf";
  }
  if (biased == 0 && fraction == 0) return " 0";

  char text[24];
  text[0] = negative ? '-' : ' ';
  char* end = writeMagnitude(roundToSeven(std::fabs(value)), text + 1);
  return std::string(text, end);
}

NumberScan scanNumber(std::string_view text) {
  // Digits kept exactly; 767 are enough to round any decimal to a double
  // correctly, the rest only tell whether they are all zero.
  constexpr int kKeptDigits = 800;
  // Beyond this every decimal exponent gives infinity or zero anyway.
  constexpr std::int64_t kExponentLimit = 100000;

  NumberScan scan;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && isNumberBlank(text[i])) ++i;
  };

  skipBlanks();
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    scan.end = ++i;
  }

  char digits[kKeptDigits + 40];
  int count = 0;
  bool dropped = false;
  std::int64_t power = 0;
  bool seenPoint = false;
  for (;;) {
    skipBlanks();
    if (i >= text.size()) break;
    char c = text[i];
    if (isDigit(c)) {
      scan.hasDigits = true;
      if (count == 0 && c == '0') {
        if (seenPoint) --power;
      } else if (count < kKeptDigits) {
        digits[count++] = c;
        if (seenPoint) --power;
      } else {
        dropped = dropped || c != '0';
        if (!seenPoint) ++power;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    scan.end = ++i;
  }

  if (scan.hasDigits && i < text.size()) {
    char letter = text[i];
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
      scan.end = ++i;
      skipBlanks();
      bool exponentNegative = false;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        exponentNegative = text[i] == '-';
        scan.end = ++i;
      }
      std::int64_t exponent = 0;
      for (;;) {
        skipBlanks();
        if (i >= text.size() || !isDigit(text[i])) break;
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
        scan.end = ++i;
      }
      power += exponentNegative ? -exponent : exponent;
    }
  }

  if (count == 0) return scan;  // no digits, or only zeros
  if (dropped) {
    // A nonzero tail below the kept digits: one more nonzero digit keeps the
    // rounding on the right side of every halfway point.
    digits[count++] = '1';
    --power;
  }
  if (power > kExponentLimit) power = kExponentLimit;
  if (power < -kExponentLimit) power = -kExponentLimit;

  char* end = digits + count;
  *end++ = 'e';
  end = std::to_chars(end, digits + sizeof digits, power).ptr;
  double magnitude = 0;
  auto [ptr, error] = readDecimal(digits, end, magnitude);
  (void)ptr;
  if (error == std::errc::result_out_of_range) {
    magnitude = count + power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (magnitude != 0) scan.value = negative ? -magnitude : magnitude;
  return scan;
}

double numberValue(std::string_view text) { return scanNumber(text).value; }

bool fitsSingle(double value) {
  // Halfway between the largest single and two to the 128 rounds to infinity.
  return std::fabs(value) < 0x1.ffffffp127;
}

}  // namespace tallimor
