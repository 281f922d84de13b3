// One value as text: what reading accepts and refuses, and written texts
// that are short and read back as the same bits.
#include "tool/value_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace tallimor {
namespace {

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(ReadValue, TheNumberSyntaxRoundedToASingle) {
  struct Case {
    std::string text;
    float value;
  };
  const Case cases[] = {
      {"12.5", 12.5F},
      {"-1", -1.0F},
      {"+7", 7.0F},
      {".5", 0.5F},
      {"5.", 5.0F},
      {"1e3", 1000.0F},
      {"1E+3", 1000.0F},
      {"2.5d-1", 0.25F},
      {"1D2", 100.0F},
      {"1e", 1.0F},
      {"0.1", 0.1F},
      {"16777217", 16777216.0F},
      {"1e-50", 0.0F},
      {"3.4028235e38", FLT_MAX},
      {"1.4e-45", std::numeric_limits<float>::denorm_min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadValue read = readValue(c.text);
    ASSERT_EQ(read.outcome, ValueReading::Value);
    EXPECT_EQ(bitsOf(read.value), bitsOf(c.value));
  }
}

TEST(ReadValue, MinusKeepsTheSignOfAZero) {
  for (const char* text : {"-0", "-0.000", "-1e-50"}) {
    SCOPED_TRACE(text);
    const ReadValue read = readValue(text);
    ASSERT_EQ(read.outcome, ValueReading::Value);
    EXPECT_EQ(bitsOf(read.value), bitsOf(-0.0F));
  }
  EXPECT_EQ(bitsOf(readValue("0").value), bitsOf(0.0F));
}

TEST(ReadValue, RefusesWhatIsNotOneNumber) {
  for (const char* text : {"", "abc", "1,5", "1 2", "1\t2", "12a", "1-2", "--1", "-", ".", "e5",
                           "1e5e", "inf", "nan", "0x10", "1..2"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readValue(text).outcome, ValueReading::NotANumber);
  }
}

TEST(ReadValue, RefusesValuesThatRoundToInfinity) {
  for (const char* text : {"3.4028236e38", "-1e39", "1e400"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(readValue(text).outcome, ValueReading::BeyondSingle);
  }
  // Just below the halfway point to 2^128 still rounds to the largest single.
  EXPECT_EQ(readValue("3.40282356e38").outcome, ValueReading::Value);
}

TEST(ExactValueText, PlainValuesGetTheirShortestText) {
  EXPECT_EQ(exactValueText(12.5F), "12.5");
  EXPECT_EQ(exactValueText(-1.0F), "-1");
  EXPECT_EQ(exactValueText(0.1F), "0.1");
  EXPECT_EQ(exactValueText(-0.0F), "-0");
  EXPECT_EQ(exactValueText(1e20F), "1e+20");
  EXPECT_EQ(exactValueText(std::numeric_limits<float>::infinity()), "inf");
}

// The text of every value checked reads back as exactly its bits.
void expectReadsBack(std::uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  const std::string text = exactValueText(value);
  const ReadValue read = readValue(text);
  ASSERT_EQ(read.outcome, ValueReading::Value) << std::hex << bits << " as " << text;
  ASSERT_EQ(bitsOf(read.value), bits) << std::hex << bits << " as " << text;
}

TEST(ExactValueText, ReadsBackAsTheSameBits) {
  // Singles whose shortest text rounds to the wrong neighbour when read
  // through a double, and the edges of the range.
  for (std::uint32_t bits : {0x15ae43fdU, 0x95ae43fdU, 0x00000001U, 0x80000001U, 0x007fffffU,
                             0x00800000U, 0x7f7fffffU, 0xff7fffffU, 0x4b800001U, 0x3dcccccdU}) {
    expectReadsBack(bits);
  }
  // A sweep through every exponent of both signs.
  for (std::uint64_t bits = 0; bits <= 0xffffffffULL; bits += 4093) {
    const auto b = static_cast<std::uint32_t>(bits);
    if (std::isfinite(std::bit_cast<float>(b))) expectReadsBack(b);
  }
}

}  // namespace
}  // namespace tallimor
