// The computation of the sum-up result: single-precision sums in list order,
// the average, the counts around it, and the divide bands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "console/failure.h"
#include "stats/sum_up.h"
#include "workspace/workspace.h"

namespace tallimor {
namespace {

struct Case {
  std::string name;
  std::vector<float> values;
  std::vector<float> thresholds;  // empty: divides off
  float sum;
  float average;
  int above;
  int below;
  std::vector<int> bands;  // band counts 1 to thresholds + 1
};

// A workspace holding the values, with every result field made stale so
// that a field the computation forgets to reset shows.
std::unique_ptr<Workspace> workspaceWith(const std::vector<float>& values) {
  auto ws = std::make_unique<Workspace>();
  initialiseWorkspace(*ws);
  ws->dataCount = static_cast<std::int16_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) ws->DataList[i + 1] = values[i];
  // A value just past the list must not be counted.
  ws->DataList[values.size() + 1] = 1000;
  ws->result.resultSum = -1;
  ws->result.resultAverage = -1;
  ws->result.resultAboveCount = 99;
  ws->result.resultBelowCount = 99;
  ws->result.resultDivideCount = 99;
  ws->result.bandCounts.fill(77);
  return ws;
}

TEST(ComputeSumUp, FiguresAndBandsOfTheList) {
  const float big = 16777216.0F;  // 2 to the 24th: above it a single cannot hold n + 1
  const std::vector<Case> cases = {
      {"empty list", {}, {}, 0, 0, 0, 0, {}},
      {"empty list with divides", {}, {50}, 0, 0, 0, 0, {0, 0}},
      {"sum zero gives average zero", {5, -5}, {}, 0, 0, 1, 1, {}},
      {"all equal", {7, 7, 7, 7}, {}, 28, 7, 4, 0, {}},
      {"average rounded to single", {1, 1, 2}, {}, 4, 4.0F / 3.0F, 1, 2, {}},
      {"each partial sum rounded", {big, 1}, {}, big, big / 2, 1, 1, {}},
      {"lost ones stay lost", {big, 1, 1}, {}, big, big / 3, 1, 2, {}},
      {"list order counts", {1, 1, big}, {}, big + 2, (big + 2) / 3, 1, 2, {}},
      {"values on thresholds count in the lower band",
       {95, 90, 80, 60, 59.5F},
       {90, 80, 60},
       384.5F,
       384.5F / 5,
       3,
       2,
       {2, 1, 1, 1}},
      {"equal neighbours leave their band empty",
       {95, 90, 89.5F, 50, 10},
       {90, 90, 50},
       334.5F,
       334.5F / 5,
       3,
       2,
       {2, 0, 2, 1}},
      {"one divide", {-3, 0, 3}, {0}, 0, 0, 2, 1, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ws = workspaceWith(c.values);
    DivideThresholds thresholds{};
    for (std::size_t i = 0; i < c.thresholds.size(); ++i) thresholds[i + 1] = c.thresholds[i];
    const int n = static_cast<int>(c.thresholds.size());

    computeSumUp(*ws, n, thresholds);

    EXPECT_EQ(ws->result.resultSum, c.sum);
    EXPECT_EQ(ws->result.resultAverage, c.average);
    EXPECT_EQ(ws->result.resultAboveCount, c.above);
    EXPECT_EQ(ws->result.resultBelowCount, c.below);
    EXPECT_EQ(ws->result.resultDivideCount, n == 0 ? 0 : n + 1);
    for (int k = 1; k <= kMaxBands; ++k) {
      const int expected =
          k <= static_cast<int>(c.bands.size()) ? c.bands[static_cast<std::size_t>(k - 1)] : 0;
      EXPECT_EQ(ws->result.bandCounts[static_cast<std::size_t>(k)], expected) << "band " << k;
    }
    EXPECT_EQ(ws->result.resultValid, 0) << "the callers mark the result as held";
  }
}

TEST(ComputeSumUp, TwentyDividesFillAllTwentyOneBands) {
  // Values 0.5, 1.5, ..., 20.5 against thresholds 20, 19, ..., 1: one per band.
  std::vector<float> values;
  for (int i = 0; i <= 20; ++i) values.push_back(static_cast<float>(i) + 0.5F);
  auto ws = workspaceWith(values);
  DivideThresholds thresholds{};
  for (int k = 1; k <= kMaxThresholds; ++k) thresholds[static_cast<std::size_t>(k)] = 21.0F - k;

  computeSumUp(*ws, kMaxThresholds, thresholds);

  EXPECT_EQ(ws->result.resultDivideCount, kMaxBands);
  for (int k = 1; k <= kMaxBands; ++k) {
    EXPECT_EQ(ws->result.bandCounts[static_cast<std::size_t>(k)], 1) << "band " << k;
  }
}

TEST(ComputeSumUp, AFullListAddsUpInSinglePrecision) {
  // Ten thousand tenths: a wider sum would give 1000 exactly, the single sum
  // drifts away from it.
  auto ws = workspaceWith(std::vector<float>(kListCapacity, 0.1F));
  float expected = 0;
  for (int i = 0; i < kListCapacity; ++i) {
    volatile float partial = 0.1F + expected;
    expected = partial;
  }
  ASSERT_NE(expected, 1000.0F);

  computeSumUp(*ws, 0, {});

  EXPECT_EQ(ws->result.resultSum, expected);
  EXPECT_EQ(ws->result.resultAboveCount + ws->result.resultBelowCount, kListCapacity);
}

// A sum beyond the single range, at the end or on the way, is an overflow
// and leaves every field of the held result as it was.
TEST(ComputeSumUp, ASumBeyondTheSingleRangeIsAnOverflowThatChangesNothing) {
  const float big = std::numeric_limits<float>::max();
  const struct {
    const char* what;
    std::vector<float> values;
  } cases[] = {
      {"above", {big, big}},
      {"below", {-big, -big / 2}},
      {"on the way, back in range at the end", {big, big, -big}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto ws = workspaceWith(c.values);
    DivideThresholds thresholds{};
    thresholds[1] = 5;
    try {
      computeSumUp(*ws, 1, thresholds);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kOverflow);
    }
    EXPECT_EQ(ws->result.resultSum, -1);
    EXPECT_EQ(ws->result.resultAverage, -1);
    EXPECT_EQ(ws->result.resultAboveCount, 99);
    EXPECT_EQ(ws->result.resultBelowCount, 99);
    EXPECT_EQ(ws->result.resultDivideCount, 99);
    EXPECT_EQ(ws->result.bandCounts[1], 77);
  }
}

// The largest sums that still fit are figures like any other.
TEST(ComputeSumUp, TheLargestSumsStillFit) {
  const float big = std::numeric_limits<float>::max();
  auto ws = workspaceWith({big, -big, big});
  computeSumUp(*ws, 0, {});
  EXPECT_EQ(ws->result.resultSum, big);
  EXPECT_EQ(ws->result.resultAverage, big / 3);
  EXPECT_EQ(ws->result.resultAboveCount, 2);
  EXPECT_EQ(ws->result.resultBelowCount, 1);
}

}  // namespace
}  // namespace tallimor
