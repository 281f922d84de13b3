// What sum adds to the program's sum-up: minimum, maximum, median, standard
// deviation and the band chart, and its answer for an empty list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tool/band_chart.h"
#include "tool/list_figures.h"
#include "tool/list_reports.h"
#include "tool_fixtures.h"

namespace tallimor {
namespace {

using testing::listOf;

// Each row pairs a list with figures worked out by hand. Unsorted rows such as 3, 1, 2 have the
// median 2 only if the values are put in order first. The large rows need double arithmetic:
// FLT_MAX + FLT_MAX and the square of 1e20 (1e40) both leave the single range.
TEST(ListFigures, MinimumMaximumMedianAndBothDeviations) {
  // This is 2^24, above which a float no longer holds odd integers. 16777216 + 1 would round back
  // to 16777216 and give the median 8388608; in double the sum keeps its last unit and half of it
  // is 8388608.5.
  const float big = 16777216.0F;
  const struct {
    const char* what;
    std::vector<float> values;
    float minimum;
    float maximum;
    double median;
    // Divided by the count: 2, 4, 4, 4, 5, 5, 7, 9 have the mean 5 and squared distances adding up
    // to 32, so sqrt(32 / 8) = 2. The sample figure divides by 7 instead.
    double deviation;
    double sample;  // -1: none
  } cases[] = {
      {"one value", {7}, 7, 7, 7, 0, -1},
      {"odd count", {3, 1, 2}, 1, 3, 2, std::sqrt(2.0 / 3.0), 1},
      {"even count: mean of the middle two",
       {4, 1, 3, 2},
       1,
       4,
       2.5,
       std::sqrt(1.25),
       std::sqrt(5.0 / 3.0)},
      {"divided by the count, not count - 1",
       {2, 4, 4, 4, 5, 5, 7, 9},
       2,
       9,
       4.5,
       2,
       std::sqrt(32.0 / 7.0)},
      {"middle values in double", {big, 1}, 1, big, 8388608.5, 8388607.5, 8388607.5 * M_SQRT2},
      {"no overflow between the largest", {FLT_MAX, FLT_MAX}, FLT_MAX, FLT_MAX, FLT_MAX, 0, 0},
      {"squares beyond the single range",
       {1e20F, -1e20F, 1e20F, -1e20F},
       -1e20F,
       1e20F,
       0,
       static_cast<double>(1e20F),
       static_cast<double>(1e20F) * std::sqrt(4.0 / 3.0)},
      {"negative values", {-5, -1, -3}, -5, -1, -3, std::sqrt(8.0 / 3.0), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ListFigures figures = listFigures(c.values);
    EXPECT_EQ(figures.minimum, c.minimum);
    EXPECT_EQ(figures.maximum, c.maximum);
    EXPECT_EQ(figures.median, c.median);
    // The tolerance is relative, so an expected deviation of 0 must be met exactly.
    EXPECT_NEAR(figures.standardDeviation, c.deviation, std::fabs(c.deviation) * 1e-12);
    // No deviation is negative, so a negative entry can stand for an absent one.
    if (c.sample < 0) {
      EXPECT_FALSE(figures.sampleStandardDeviation);
    } else {
      // Stops the test here when the figure is absent, as the next line dereferences the optional.
      ASSERT_TRUE(figures.sampleStandardDeviation);
      EXPECT_NEAR(*figures.sampleStandardDeviation, c.sample, c.sample * 1e-12);
    }
  }
}

TEST(ListFigures, ANanMakesEveryFigureNan) {
  const ListFigures figures = listFigures(std::vector<float>{1, NAN, 3});
  EXPECT_TRUE(std::isnan(figures.minimum));
  EXPECT_TRUE(std::isnan(figures.maximum));
  EXPECT_TRUE(std::isnan(figures.median));
  EXPECT_TRUE(std::isnan(figures.standardDeviation));
  // An absent figure falls back to 0, which is not NaN, so the check fails unless a NaN is really
  // held.
  EXPECT_TRUE(std::isnan(figures.sampleStandardDeviation.value_or(0)));
}

// The lines of a text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A line end at the very end of the text starts no further line, so a chart of three bands gives
  // three entries.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The number of bar marks on a chart line.
std::size_t marksOn(const std::string& line) {
  // Labels, counts and shares contain no '#', so counting over the whole line gives the bar's
  // length.
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), '#'));
}

TEST(BandChart, BoundsBarsCountsAndShares) {
  const std::vector<float> thresholds = {90, 80, 60};
  // One count more than there are thresholds, the last for what lies below them all. Bars are
  // scaled to the largest band, not to the total: 3 values fill all 33 marks, 2 take 22 and 1
  // takes 11, while the shares are of the 6 values.
  const std::vector<std::int16_t> counts = {2, 1, 0, 3};
  EXPECT_EQ(bandChart(thresholds, counts, 6, 60),
            "  >= 90        ######################             2   33.3%\n"
            "  >= 80, < 90  ###########                        1   16.7%\n"
            "  >= 60, < 80                                     0    0.0%\n"
            "  < 60         #################################  3   50.0%\n");
}

TEST(BandChart, FitsTheWidth) {
  const std::vector<float> thresholds = {0.5F, -2.5F};
  // In proportion, 1 against 9998 is far less than one mark even at width 200, so the single marks
  // expected below come from a minimum for bands that are not empty.
  const std::vector<std::int16_t> counts = {9998, 1, 1};
  for (int width : {50, 80, 200}) {
    SCOPED_TRACE(width);
    const auto lines = linesOf(bandChart(thresholds, counts, 10000, width));
    ASSERT_EQ(lines.size(), 3U);
    // The largest band fills the line up to the last column, which stays free.
    EXPECT_EQ(lines[0].size(), static_cast<std::size_t>(width - 1));
    EXPECT_EQ(lines[0].find(">= .5"), 2U);
    EXPECT_NE(lines[1].find(">= -2.5, < .5"), std::string::npos);
    // A band holding a value never shows an empty bar.
    EXPECT_EQ(marksOn(lines[1]), 1U);
    EXPECT_EQ(marksOn(lines[2]), 1U);
  }
  // However narrow the terminal, a bar keeps room for ten marks.
  const auto narrow = linesOf(bandChart(thresholds, counts, 10000, 5));
  // A width of 5 is less than the labels alone need, so the line runs past it rather than losing
  // its bar.
  EXPECT_EQ(marksOn(narrow[0]), static_cast<std::size_t>(kNarrowestBar));
}

// With a total of 0 a share would be a division by zero, so a dash stands in its place. The blank
// bar column still keeps its width: each line is 39 characters at width 40.
TEST(BandChart, NoValuesNoBarsNoShares) {
  const std::vector<float> thresholds = {50};
  const std::vector<std::int16_t> counts = {0, 0};
  EXPECT_EQ(bandChart(thresholds, counts, 0, 40),
            "  >= 50                       0       -\n"
            "  < 50                        0       -\n");
}

TEST(SumReport, AnEmptyListSaysSo) {
  // Without thresholds there are no bands, and the exact comparison shows that no chart follows
  // the figures.
  Divides divides;
  EXPECT_EQ(sumReport(*listOf({}), divides, 80),
            "Values                          0\n"
            "Sum                             0\n"
            "Average                         0\n"
            "At or above the average         0\n"
            "Below the average               0\n"
            "The list is empty: it has no minimum, maximum, median or standard deviation.\n");
  divides = parseDivides("50");
  // Thresholds bring the chart even for an empty list, with the same dash for the share.
  EXPECT_NE(sumReport(*listOf({}), divides, 40)
                .find("\nBands (thresholds 50)\n"
                      "  >= 50                       0       -\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tallimor
