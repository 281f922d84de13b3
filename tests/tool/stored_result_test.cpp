// The stored result against the stored values: a result the program's
// sum-up gave for these values describes them, one left from before a
// change does not, and then the values' own figures are told.
#include "tool/stored_result.h"

#include <gtest/gtest.h>

#include <optional>

#include "stats/sum_up.h"
#include "tool/list_reports.h"
#include "tool_fixtures.h"

namespace tallimor {
namespace {

using testing::listOf;

// A list of the values with the result the program's sum-up gives it under
// thresholds 60 and 40 (three bands).
std::unique_ptr<ListRecord> summedList(const std::vector<float>& values) {
  auto list = listOf(values);
  DivideThresholds thresholds{};
  thresholds[1] = 60;
  thresholds[2] = 40;
  computeSumUp(*list, 2, thresholds);
  list->result.resultValid = 1;
  return list;
}

TEST(StoredResult, DescribesOnlyTheValuesItWasComputedFor) {
  const std::vector<float> marks = {72.5F, 41, 88, 35.5F, 60};
  EXPECT_FALSE(checkStoredResult(*listOf(marks)));  // no result stored

  const struct {
    const char* what;
    void (*change)(ListRecord&);
    bool describes;
  } cases[] = {
      {"as summed", [](ListRecord&) {}, true},
      {"a value changed", [](ListRecord& l) { l.DataList[2] = 123.5F; }, false},
      {"a value added", [](ListRecord& l) { l.DataList[++l.dataCount] = 50; }, false},
      // Sum and average kept by chance, the counts around it are not.
      {"values swapped around the average",
       [](ListRecord& l) {
         l.DataList[1] = 41;
         l.DataList[2] = 72.5F;
         l.result.resultAboveCount = 9;
       },
       false},
      {"bands that do not hold every value", [](ListRecord& l) { ++l.result.bandCounts[1]; },
       false},
      {"a band count no sum-up gives", [](ListRecord& l) { l.result.resultDivideCount = 1; },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = summedList(marks);
    c.change(*list);
    const std::optional<StoredResultCheck> check = checkStoredResult(*list);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->describesValues, c.describes);
    // The values' own figures are those of a fresh sum-up of them.
    auto fresh = std::make_unique<ListRecord>(*list);
    computeSumUp(*fresh, 0, DivideThresholds{});
    EXPECT_EQ(check->sum, fresh->result.resultSum);
    EXPECT_EQ(check->average, fresh->result.resultAverage);
    EXPECT_EQ(check->aboveCount, fresh->result.resultAboveCount);
    EXPECT_EQ(check->belowCount, fresh->result.resultBelowCount);
  }
}

TEST(StoredResult, ValuesWhoseSumOverflowsHaveNoFiguresOfTheirOwn) {
  const auto list = summedList({1, 2});
  list->DataList[1] = 3e38F;
  list->DataList[2] = 3e38F;
  const auto check = checkStoredResult(*list);
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->describesValues);
  EXPECT_TRUE(check->sumOverflows);
  EXPECT_NE(showReport(*list).find("The stored result does not describe these values.\n"
                                   "The sum of the values leaves the single-precision range.\n"),
            std::string::npos);
}

TEST(StoredResult, ShowTellsAStaleResultWithTheValuesOwnFigures) {
  // A class whose mark was corrected after the sum-up: the file still
  // holds the sum 1949 of the old marks.
  std::vector<float> marks(30, 65);
  marks[0] = 64;
  const auto list = summedList(marks);
  ASSERT_EQ(list->result.resultSum, 1949);
  list->DataList[1] = 146.5F;
  const std::string shown = showReport(*list);
  EXPECT_NE(shown.find("Stored result\nSum                             1949\n"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("\nThe stored result does not describe these values.\n"
                       "The values give:\n"
                       "Sum                             2031.5\n"
                       "Average                         67.71667\n"
                       "At or above the average         1\n"
                       "Below the average               29\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Band 1 "), std::string::npos);

  // A result that describes its values is shown alone, as always.
  const std::string current = showReport(*summedList(marks));
  EXPECT_EQ(current.find("does not describe"), std::string::npos) << current;
}

}  // namespace
}  // namespace tallimor
