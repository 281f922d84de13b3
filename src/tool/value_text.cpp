// Reading goes through the program's own number scanner and its rounding of
// the double to a single. That double rounding can miss the nearest single
// for a decimal very close to a halfway point (7.038531e-26 is one), so the
// written text is checked by reading it back and lengthened where needed.
#include "tool/value_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "console/number_form.h"
#include "system/decimal_reading.h"

namespace tallimor {
namespace {

// Enough digits for the exact decimal value of any single: that text is the
// single itself, so the double holds it exactly and nothing rounds.
constexpr int kMostDigits = 112;

// The double nearest the decimal number in a text as to_chars writes it (a
// sign, digits with at most one point, an exponent "e"). The program's
// scanner gives the same correctly rounded double, by a longer way.
double nearestDouble(std::string_view text) {
  // Powers of ten that are exact doubles.
  static constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kLargestExactPower = 22;
  constexpr int kMostExactDigits = 15;

  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  int digitCount = 0;
  int power = 0;
  bool afterPoint = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (digits != 0) ++digitCount;
    if (afterPoint) --power;
  }
  if (i < text.size()) {
    int exponent = 0;
    std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(),
                    exponent);
    power += exponent;
  }
  // Both the digits and the power of ten are exact doubles, so one
  // correctly rounded operation gives the nearest double.
  if (digitCount <= kMostExactDigits && power >= -kLargestExactPower &&
      power <= kLargestExactPower) {
    const double magnitude = power < 0 ? static_cast<double>(digits) / kExactPowers[-power]
                                       : static_cast<double>(digits) * kExactPowers[power];
    return negative ? -magnitude : magnitude;
  }
  double value = 0;
  readDecimal(text.data(), text.data() + text.size(), value);
  return value;
}

// Tells whether the text reads back as exactly the bits of the value, the
// single being rounded from the nearest double as the program rounds it.
bool readsBackAs(std::string_view text, float value) {
  return std::bit_cast<std::uint32_t>(static_cast<float>(nearestDouble(text))) ==
         std::bit_cast<std::uint32_t>(value);
}

}  // namespace

ReadValue readValue(std::string_view token) {
  if (token.empty()) return {};
  for (char c : token) {
    if (isNumberBlank(c)) return {};
  }
  const NumberScan scan = scanNumber(token);
  if (!scan.hasDigits || scan.end != token.size()) return {};
  if (!fitsSingle(scan.value)) return {ValueReading::BeyondSingle, 0};
  float value = static_cast<float>(scan.value);
  // The scanner gives 0 for a negative zero; the sign written is kept.
  if (value == 0 && token.front() == '-') value = -0.0F;
  return {ValueReading::Value, value};
}

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && isNumberBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isNumberBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string bareNumberText(float value) {
  std::string text = numberText(value);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

float shownSingle(double value) {
  if (!std::isfinite(value)) return static_cast<float>(value);
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6);
  double rounded = 0;
  readDecimal(text, written.ptr, rounded);
  if (!fitsSingle(rounded)) {
    return rounded > 0 ? std::numeric_limits<float>::infinity()
                       : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(rounded);
}

std::string exactValueText(float value) {
  char text[kMostDigits + 16];
  char* const end = text + sizeof text;
  std::to_chars_result written = std::to_chars(text, end, value);
  if (!std::isfinite(value)) return std::string(text, written.ptr);
  for (int digits = std::numeric_limits<float>::max_digits10;; ++digits) {
    if (readsBackAs(std::string_view(text, written.ptr), value) || digits > kMostDigits) break;
    written = std::to_chars(text, end, value, std::chars_format::scientific, digits - 1);
  }
  return std::string(text, written.ptr);
}

}  // namespace tallimor
