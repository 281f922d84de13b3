// The number form is rounded on the exact decimal value of the single: every
// finite single is an integer of at most 128 bits or such an integer divided
// by a power of two, so it is a whole number N times a power of ten, with N
// small enough for a fixed array of words. Reading goes the other way through
// a clean digit string handed to the standard correctly rounded conversion.
#include "console/number_form.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tallimor {
namespace {

// A non-negative whole number of up to 384 bits, least significant word
// first. A single's 24-bit significand times 5^149 (the smallest subnormal
// scaled to a whole number) needs 370 bits.
class WideNumber {
 public:
  explicit WideNumber(std::uint32_t value) {
    words_[0] = value;
    size_ = value != 0 ? 1 : 0;
  }

  // Multiplies the number by a factor.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      std::uint64_t product = std::uint64_t{words_[i]} * factor + carry;
      words_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) words_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // Multiplies the number by two to the power.
  void shiftLeft(int bits) {
    int wordShift = bits / 32;
    int bitShift = bits % 32;
    if (bitShift != 0) multiply(std::uint32_t{1} << bitShift);
    if (wordShift == 0 || size_ == 0) return;
    for (int i = size_ - 1; i >= 0; --i) words_[i + wordShift] = words_[i];
    for (int i = 0; i < wordShift; ++i) words_[i] = 0;
    size_ += wordShift;
  }

  // Divides the number by the divisor and returns the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      std::uint64_t part = (rest << 32) | words_[i];
      words_[i] = static_cast<std::uint32_t>(part / divisor);
      rest = part % divisor;
    }
    while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    return static_cast<std::uint32_t>(rest);
  }

  bool isZero() const { return size_ == 0; }

 private:
  std::array<std::uint32_t, 12> words_{};
  int size_ = 0;
};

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

// Rounds significand times two to the power to seven significant digits,
// half up on the exact value; the significand must not be 0.
Rounded roundToSeven(std::uint32_t significand, int binaryPower) {
  WideNumber whole(significand);
  int power = 0;
  if (binaryPower >= 0) {
    whole.shiftLeft(binaryPower);
  } else {
    // m / 2^k is m * 5^k / 10^k; 5^13 is the largest power of five in a word.
    int fives = -binaryPower;
    power = binaryPower;
    for (; fives >= 13; fives -= 13) whole.multiply(1220703125u);
    std::uint32_t rest = 1;
    for (; fives > 0; --fives) rest *= 5;
    whole.multiply(rest);
  }

  // Base-10^9 chunks, least significant first; only the top two are needed
  // for eight digits, the others only count.
  std::uint32_t top = 0;
  std::uint32_t next = 0;
  int lowerChunks = 0;
  for (;;) {
    std::uint32_t chunk = whole.divide(1000000000u);
    if (whole.isZero()) {
      top = chunk;
      break;
    }
    next = chunk;
    ++lowerChunks;
  }
  // Chunks below `next` are all beyond the eighth digit.
  if (lowerChunks > 1) power += 9 * (lowerChunks - 1);

  char leading[18];
  int topCount = writeDigits(top, leading);
  int count = topCount;
  if (lowerChunks > 0) {
    for (int i = 8; i >= 0; --i) {
      leading[topCount + i] = static_cast<char>('0' + next % 10);
      next /= 10;
    }
    count += 9;
  }

  int kept = count < 7 ? count : 7;
  std::uint32_t digits = 0;
  for (int i = 0; i < kept; ++i)
    digits = digits * 10 + static_cast<std::uint32_t>(leading[i] - '0');
  power += count - kept;
  if (count > 7 && leading[7] >= '5') {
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

  std::uint32_t significand = biased == 0 ? fraction : (fraction | 0x800000u);
  int binaryPower = (biased == 0 ? 1 : biased) - 150;

  char text[24];
  text[0] = negative ? '-' : ' ';
  char* end = writeMagnitude(roundToSeven(significand, binaryPower), text + 1);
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
  auto [ptr, error] = std::from_chars(digits, end, magnitude);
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
