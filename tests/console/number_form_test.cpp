// The number form against the reference table of single bit patterns, and
// the cases where its rounding and notation rules meet.
#include "console/number_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

namespace tallimor {
namespace {

TEST(NumberText, MatchesEveryRowOfTheReferenceTable) {
  std::ifstream table(TALLIMOR_TEST_DATA "/number-form.tsv");
  ASSERT_TRUE(table) << "cannot open " TALLIMOR_TEST_DATA "/number-form.tsv";
  std::string line;
  int rows = 0;
  int mismatches = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << "row without a tab: " << line;
    std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(line.substr(0, tab), nullptr, 16));
    std::string expected = line.substr(tab + 1);
    std::string actual = numberText(std::bit_cast<float>(bits));
    ++rows;
    if (actual != expected) {
      ADD_FAILURE() << "bits " << line.substr(0, tab) << ": expected \"" << expected << "\", got \""
                    << actual << "\"";
      if (++mismatches == 5) break;
    }
  }
  EXPECT_GT(rows, 0) << "the table has no rows";
}

TEST(NumberText, NotationAndRoundingEdges) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {0.5f, " .5"},
      {-1.5f, "-1.5"},
      {-3.0f, "-3"},
      {1.0f / 3.0f, " .3333333"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      // Both singles lie just below their power of ten, so rounding carries
      // into a new leading digit.
      {1e-8f, " 1E-08"},
      {0.0001f, " .0001"},
      {1e-7f, " .0000001"},
      {9999999.0f, " 9999999"},
      {16777216.0f, " 1.677722E+07"},
      // Exact halves at the eighth digit go up, even from an even digit.
      {1048576.5f, " 1048577"},
      {12345665.0f, " 1.234567E+07"},
      {-1048576.5f, "-1048577"},
      {FLT_MAX, " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {FLT_MIN, " 1.175494E-38"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text)
        << "value bits " << std::hex << std::bit_cast<std::uint32_t>(c.value);
  }
}

TEST(NumberText, NonFiniteValuesGiveAText) {
  EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), " inf");
  EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(numberText(std::numeric_limits<float>::quiet_NaN()), " nan");
}

}  // namespace
}  // namespace tallimor
