// Reading numbers by the number syntax, and judging one typed line as the
// item of a text, single, integer or long prompt.
#include "console/typed_item.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "console/number_form.h"

namespace tallimor {
namespace {

// Checks a number reader and the four item judges built around the same number syntax, by running
// tables of typed lines through them and comparing exact results. numberValue takes the longest
// leading number and gives zero when there is none, while the item functions must account for the
// whole line and answer with a verdict beside the value. fitsSingle marks where a double is too
// large for a single. The tests share no state, so their order does not matter.
TEST(NumberValue, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks are dropped before the syntax is applied, so "- 1 . 5 E - 2" reads as -1.5E-2, which is
  // -0.015. D works as an exponent letter like E, and an exponent letter without digits after it
  // adds nothing: "1e+" is 1.
  const Case cases[] = {
      {"12.5", 12.5},
      {"-3", -3},
      {"+7", 7},
      {"1e5", 1e5},
      {"1E5", 1e5},
      {"1e+5", 1e5},
      {"2.5e-3", 2.5e-3},
      {"1D3", 1000},
      {"1d-2", 0.01},
      {".5", 0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"5-", 5},
      {"5+3", 5},
      {"--5", 0},
      {"1e", 1},
      {"1e+", 1},
      {"5ee", 5},
      {"1e5e", 1e5},
      {"+", 0},
      {"-", 0},
      {".", 0},
      {"e5", 0},
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"1,2", 1},
      // Blanks anywhere, letters in either case.
      {" 1 2 ", 12},
      {"- 1 . 5 E - 2", -0.015},
      {"\t3\r\n4", 34},
      {"0.000", 0},
      {"007", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

// The comparisons are exact on purpose: a reader that builds the value by repeated multiplication
// can miss the nearest double by one step.
TEST(NumberValue, IsTheCorrectlyRoundedDouble) {
  EXPECT_EQ(numberValue("0.1"), 0.1);
  EXPECT_EQ(numberValue("3.402823E+38"), 3.402823e38);
  EXPECT_EQ(numberValue("123456789012345678901234567890"), 123456789012345678901234567890.0);
  // Exactly halfway between 1 and the next double: ties go to even, but any
  // nonzero digit far behind must still push it up.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(numberValue(halfway), 1.0);
  // The text is 1 + 2^-53 plus a last digit more than 900 places on. A reader that cuts off long
  // digit strings would see a tie and give 1.
  EXPECT_EQ(numberValue(halfway + std::string(900, '0') + "1"), std::nextafter(1.0, 2.0));
  // The digits alone make 1e900, far above the double range, so digits and exponent must be
  // combined before the range is judged.
  EXPECT_EQ(numberValue("1" + std::string(900, '0') + "e-900"), 1.0);
  EXPECT_EQ(numberValue("." + std::string(900, '0') + "1e901"), 1.0);
}

TEST(NumberValue, ExtremesGiveInfinityOrZeroWithoutFailing) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(numberValue("1e400"), inf);
  EXPECT_EQ(numberValue("-1e400"), -inf);
  // This exponent does not fit a 64-bit integer, so it has to be capped rather than wrapped
  // around.
  EXPECT_EQ(numberValue("1e99999999999999999999999"), inf);
  EXPECT_EQ(numberValue("1e-400"), 0.0);
  EXPECT_EQ(numberValue("-1e-99999999999999999999999"), 0.0);
  EXPECT_EQ(numberValue(std::string(100000, '9')), inf);
  EXPECT_EQ(numberValue("." + std::string(100000, '0') + "1"), 0.0);
  // Zero digits win over a huge exponent: the result is zero, not infinity.
  EXPECT_EQ(numberValue("0e99999999"), 0.0);
  // Negative zero compares equal to zero, so only the sign bit can show that "-0" gives plain
  // zero.
  EXPECT_FALSE(std::signbit(numberValue("-0")));
}

TEST(FitsSingle, TheBoundIsWhereRoundingToSingleBecomesInfinite) {
  EXPECT_TRUE(fitsSingle(FLT_MAX));
  EXPECT_TRUE(fitsSingle(-3.402823e38));
  EXPECT_TRUE(fitsSingle(std::nextafter(0x1.ffffffp127, 0.0)));
  // This is the midpoint between FLT_MAX (0x1.fffffep127) and 2^128. The tie goes to the even
  // side, which is infinity, so the bound itself does not fit, while the double just below it
  // still rounds to FLT_MAX.
  EXPECT_FALSE(fitsSingle(0x1.ffffffp127));
  EXPECT_FALSE(fitsSingle(-1e39));
  EXPECT_FALSE(fitsSingle(std::numeric_limits<double>::infinity()));
}

TEST(TextItem, TakesOneItem) {
  struct Case {
    const char* line;
    ItemVerdict verdict;
    const char* text;
  };
  // A quote opens a quoted item only as the first nonblank character, so ab"c" keeps its quotes.
  // Inside quotes commas and blanks belong to the text, and a missing closing quote lets it run to
  // the end of the line. After a closing quote only blanks may follow.
  const Case cases[] = {
      {"", ItemVerdict::Ok, ""},
      {"   ", ItemVerdict::Ok, ""},
      {"hello", ItemVerdict::Ok, "hello"},
      {"  two words  ", ItemVerdict::Ok, "two words"},
      {"a,b", ItemVerdict::Redo, ""},
      {"a,", ItemVerdict::Redo, ""},
      {",", ItemVerdict::Redo, ""},
      {"\"a,b\"", ItemVerdict::Ok, "a,b"},
      {"  \" padded \"  ", ItemVerdict::Ok, " padded "},
      {"\"open to the end ", ItemVerdict::Ok, "open to the end "},
      {"\"\"", ItemVerdict::Ok, ""},
      {"\"a\"b", ItemVerdict::Redo, ""},
      {"\"a\" \"b\"", ItemVerdict::Redo, ""},
      {"\"a\",b", ItemVerdict::Redo, ""},
      {"ab\"c\"", ItemVerdict::Ok, "ab\"c\""},
      {"C:\\DATA\\", ItemVerdict::Ok, "C:\\DATA\\"},
  };
  for (const Case& c : cases) {
    ItemResult<std::string> result = textItem(c.line);
    // The brackets in the message make leading and trailing blanks of the line visible.
    EXPECT_EQ(result.verdict, c.verdict) << "line [" << c.line << "]";
    // With Redo or Overflow the value is left unchecked; the table's entry is then only a filler.
    if (c.verdict == ItemVerdict::Ok) {
      EXPECT_EQ(result.value, c.text) << "line [" << c.line << "]";
    }
  }
}

TEST(SingleItem, TakesExactlyOneNumber) {
  struct Case {
    const char* line;
    ItemVerdict verdict;
    float value;
  };
  // Leftover characters turn a line down here although numberValue would read its start: "12abc"
  // is Redo, not 12. A blank line counts as zero. "3.4028235E+38" lies slightly above FLT_MAX but
  // below the rounding midpoint, so it is Ok, and "1e-50" quietly becomes zero.
  const Case cases[] = {
      {"", ItemVerdict::Ok, 0},
      {"   ", ItemVerdict::Ok, 0},
      {"12.5", ItemVerdict::Ok, 12.5f},
      {" -3 ", ItemVerdict::Ok, -3},
      {"1 2", ItemVerdict::Ok, 12},
      {"0.1", ItemVerdict::Ok, 0.1f},
      {"2.5e-3", ItemVerdict::Ok, 2.5e-3f},
      {"1e", ItemVerdict::Ok, 1},
      {"1e+", ItemVerdict::Ok, 1},
      {"1e 5", ItemVerdict::Ok, 1e5f},
      {"12abc", ItemVerdict::Redo, 0},
      {"1,2", ItemVerdict::Redo, 0},
      {"1.2.3", ItemVerdict::Redo, 0},
      {"5-", ItemVerdict::Redo, 0},
      {"1ex", ItemVerdict::Redo, 0},
      {"abc", ItemVerdict::Redo, 0},
      {".", ItemVerdict::Redo, 0},
      {"+", ItemVerdict::Redo, 0},
      {"e5", ItemVerdict::Redo, 0},
      {"3.402823E+38", ItemVerdict::Ok, 3.402823e38f},
      {"3.4028235E+38", ItemVerdict::Ok, FLT_MAX},
      {"1e39", ItemVerdict::Overflow, 0},
      {"-1e39", ItemVerdict::Overflow, 0},
      {"1e400", ItemVerdict::Overflow, 0},
      {"1e-50", ItemVerdict::Ok, 0},
  };
  for (const Case& c : cases) {
    ItemResult<float> result = singleItem(c.line);
    EXPECT_EQ(result.verdict, c.verdict) << "line [" << c.line << "]";
    if (c.verdict == ItemVerdict::Ok) {
      EXPECT_EQ(result.value, c.value) << "line [" << c.line << "]";
    }
  }
}

TEST(IntegerItem, RoundsHalvesToEvenAndChecksTheRange) {
  struct Case {
    const char* line;
    ItemVerdict verdict;
    int value;
  };
  // The range is judged after rounding: 32767.5 goes to the even 32768 and overflows, while
  // -32768.5 goes to -32768 and fits.
  const Case cases[] = {
      {"", ItemVerdict::Ok, 0},
      {"7", ItemVerdict::Ok, 7},
      {"2.5", ItemVerdict::Ok, 2},
      {"3.5", ItemVerdict::Ok, 4},
      {"-2.5", ItemVerdict::Ok, -2},
      {"-3.5", ItemVerdict::Ok, -4},
      {"2.5000001", ItemVerdict::Ok, 3},
      {"2.4999999", ItemVerdict::Ok, 2},
      {"-0.4", ItemVerdict::Ok, 0},
      {"1e3", ItemVerdict::Ok, 1000},
      {"32767", ItemVerdict::Ok, 32767},
      {"32767.4", ItemVerdict::Ok, 32767},
      {"32767.5", ItemVerdict::Overflow, 0},
      {"32768", ItemVerdict::Overflow, 0},
      {"-32768", ItemVerdict::Ok, -32768},
      {"-32768.5", ItemVerdict::Ok, -32768},
      {"-32769", ItemVerdict::Overflow, 0},
      {"1e400", ItemVerdict::Overflow, 0},
      {"12abc", ItemVerdict::Redo, 0},
      {"x", ItemVerdict::Redo, 0},
  };
  for (const Case& c : cases) {
    ItemResult<std::int16_t> result = integerItem(c.line);
    EXPECT_EQ(result.verdict, c.verdict) << "line [" << c.line << "]";
    if (c.verdict == ItemVerdict::Ok) {
      EXPECT_EQ(result.value, c.value) << "line [" << c.line << "]";
    }
  }
}

TEST(LongItem, RoundsHalvesToEvenAndChecksTheRange) {
  struct Case {
    const char* line;
    ItemVerdict verdict;
    std::int32_t value;
  };
  // Halves this large need double precision: a single has 24 significant bits and could not hold
  // 2147483646.5, which must round to the even 2147483646. One higher, 2147483647.5 rounds to
  // 2147483648 and overflows.
  const Case cases[] = {
      {"", ItemVerdict::Ok, 0},
      {"40000", ItemVerdict::Ok, 40000},
      {"-100000.5", ItemVerdict::Ok, -100000},
      {"100001.5", ItemVerdict::Ok, 100002},
      {"2147483647", ItemVerdict::Ok, 2147483647},
      {"2147483646.5", ItemVerdict::Ok, 2147483646},
      {"2147483647.5", ItemVerdict::Overflow, 0},
      {"2147483648", ItemVerdict::Overflow, 0},
      {"-2147483648", ItemVerdict::Ok, std::numeric_limits<std::int32_t>::min()},
      {"-2147483649", ItemVerdict::Overflow, 0},
      {"1,2", ItemVerdict::Redo, 0},
  };
  for (const Case& c : cases) {
    ItemResult<std::int32_t> result = longItem(c.line);
    EXPECT_EQ(result.verdict, c.verdict) << "line [" << c.line << "]";
    if (c.verdict == ItemVerdict::Ok) {
      EXPECT_EQ(result.value, c.value) << "line [" << c.line << "]";
    }
  }
}

}  // namespace
}  // namespace tallimor
