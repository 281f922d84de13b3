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

namespace tallimor {
namespace {

// Enough digits for the exact decimal value of any single: that text is the
// single itself, so the double holds it exactly and nothing rounds.
constexpr int kMostDigits = 112;

// Tells whether the text reads back as exactly the bits of the value.
bool readsBackAs(std::string_view text, float value) {
  const ReadValue read = readValue(text);
  return read.outcome == ValueReading::Value &&
         std::bit_cast<std::uint32_t>(read.value) == std::bit_cast<std::uint32_t>(value);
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
