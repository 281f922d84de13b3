// Arrange: the exchange sort and its screen.
#include "edit/arrange.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "console/random_unit.h"
#include "edit_run.h"

namespace tallimor {
namespace {

// values sorted by arrangeValues over positions from to to, counted from 1.
std::vector<float> arranged(std::vector<float> values, int from, int to, bool descending) {
  // arrangeValues counts positions from 1, so an unused value takes slot 0 for the call and is
  // removed again afterwards.
  values.insert(values.begin(), 0.0F);
  arrangeValues(values.data(), from, to, descending);
  values.erase(values.begin());
  return values;
}

TEST(ArrangeValues, SortsTheStretchEitherWayRound) {
  struct Case {
    std::vector<float> values;
    int from;
    int to;
    bool descending;
    std::vector<float> expected;
  };
  // Besides both directions, the cases cover a stretch inside the list whose neighbours must stay
  // put, a stretch of one position, a list of one value, equal values and very large ones.
  const Case cases[] = {
      {{3, 1, 2}, 1, 3, false, {1, 2, 3}},
      {{3, 1, 2}, 1, 3, true, {3, 2, 1}},
      {{0.5F, -2, -10}, 1, 3, false, {-10, -2, 0.5F}},
      {{9, 8, 7, 6, 5}, 2, 4, false, {9, 6, 7, 8, 5}},
      {{1, 5, 2, 4}, 1, 4, true, {5, 4, 2, 1}},
      {{4, 2}, 2, 2, false, {4, 2}},
      {{7}, 1, 1, true, {7}},
      {{2, 1e30F, -1e30F, 2, 0.1F}, 1, 5, false, {-1e30F, 0.1F, 2, 2, 1e30F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arranged(c.values, c.from, c.to, c.descending), c.expected)
        << c.from << "-" << c.to << (c.descending ? " >" : " <");
  }
}

// The exchange sort written out as plainly as it reads.
void referenceSort(std::vector<float>& v, int from, int to, bool descending) {
  // Position i is compared with every later one and exchanged at once when out of order.
  // Ascending, 3 1 2 becomes 1 3 2 and then 1 2 3. Positions count from 1 here too, so slot 0 must
  // be there.
  for (int i = from; i <= to - 1; ++i) {
    for (int j = i + 1; j <= to; ++j) {
      // Both comparisons are strict, so equal values are not exchanged with each other; they move
      // only when a third value displaces them.
      bool exchange = descending ? v[i] < v[j] : v[i] > v[j];
      if (exchange) std::swap(v[i], v[j]);
    }
  }
}

std::vector<std::uint32_t> bits(const std::vector<float>& values) {
  std::vector<std::uint32_t> out;
  // Comparing floats with == would take +0 and -0 for the same; their bit patterns differ in the
  // sign, which is what the next test is about.
  for (float value : values) out.push_back(std::bit_cast<std::uint32_t>(value));
  return out;
}

TEST(ArrangeValues, EqualValuesAndSignedZerosEndWhereTheExchangeSortLeavesThem) {
  // +0 and -0 compare equal, so only the order of the exchanges decides
  // which of them ends where.
  const std::vector<float> small = {0.0F, -0.0F, 1, -0.0F, -1, 0.0F, 1, -0.0F};
  std::vector<std::vector<float>> inputs = {small};
  RandomUnit random;
  std::vector<float> marks(300);
  for (float& mark : marks) {
    float r = random.next();
    // About two fifths become zeros of either sign, and the rest small whole numbers with many
    // repeats: 0.75 gives 7 - 5 = 2. Values from 0.5 up to 0.6 give +0 once more.
    mark = r < 0.2F ? 0.0F : r < 0.4F ? -0.0F : static_cast<float>(static_cast<int>(r * 10) - 5);
  }
  inputs.push_back(marks);

  for (const std::vector<float>& input : inputs) {
    for (bool descending : {false, true}) {
      const int n = static_cast<int>(input.size());
      // The second range leaves out the first and the last value, so a sort that strays over
      // either end shows up as a difference.
      for (auto [from, to] : {std::pair{1, n}, std::pair{2, n - 1}}) {
        std::vector<float> expected = input;
        expected.insert(expected.begin(), 0.0F);
        referenceSort(expected, from, to, descending);
        expected.erase(expected.begin());
        EXPECT_EQ(bits(arranged(input, from, to, descending)), bits(expected))
            << n << (descending ? " >" : " <") << from << "-" << to;
      }
    }
  }
  // The small case, spelt out: the zeros keep the signs the exchanges gave.
  EXPECT_EQ(bits(arranged(small, 1, 8, false)), bits({-1, -0.0F, -0.0F, 0.0F, 0.0F, -0.0F, 1, 1}));
}

TEST(Arrange, SortsTheChosenStretchAndShowsReady) {
  EditRun run{9, 8, 7, 6, 5};
  run.device.line("c").line("2").line("4").line("<");
  run.screen(arrangeData);
  // Only positions 2 to 4 are sorted, so the 9 and the 5 stay outside the order.
  EXPECT_EQ(run.list(), (std::vector<float>{9, 6, 7, 8, 5}));
  EXPECT_EQ(run.row(7), " < a >= all < c >=choose < e >=exit c");
  EXPECT_EQ(run.row(8), " From :2");
  EXPECT_EQ(run.row(9), " To :4");
  EXPECT_EQ(run.row(10), "");
  EXPECT_EQ(run.row(11), " max to min ( > ) OR min to max ( < ) ? <");
  EXPECT_EQ(run.row(12), "");
  EXPECT_EQ(run.row(13), "   Ready !!!");
  EXPECT_EQ(run.device.monotonicMs(), 2000);
}

TEST(Arrange, TheDirectionIsAskedUntilItIsExactlyOneOfTheTwo) {
  EditRun run{1, 3, 2};
  run.device.line("a");
  // Each of these is refused: nothing, another letter, a doubled sign, both signs together, a menu
  // letter and a quoted sign with text behind it.
  for (const char* answer : {"", "x", ">>", "<>", "A", "\">\"x"}) run.device.line(answer);
  // Blanks around the sign do not count, so this one is accepted and sorts downwards.
  run.device.line(" > ");
  run.screen(arrangeData);
  EXPECT_EQ(run.list(), (std::vector<float>{3, 2, 1}));
  // Choosing all prints no From and To rows, so the question starts on row 9. The empty answer
  // leaves it bare, and row 10 shows it asked again.
  EXPECT_EQ(run.row(9), " max to min ( > ) OR min to max ( < ) ?");
  EXPECT_EQ(run.row(10), " max to min ( > ) OR min to max ( < ) ? x");
  EXPECT_EQ(run.rowOf("   Ready !!!"), 19);
}

TEST(Arrange, OneValueIsLeftAsItIsButStillReady) {
  EditRun run{-0.0F};
  run.device.line("a").line("<");
  run.screen(arrangeData);
  // The sign is checked because a comparison with 0 would not notice if -0 had turned into +0.
  EXPECT_TRUE(std::signbit(run.ws.DataList[1]));
  EXPECT_EQ(run.ws.dataCount, 1);
  EXPECT_EQ(run.row(11), "   Ready !!!");
  EXPECT_EQ(run.device.monotonicMs(), 2000);
}

}  // namespace
}  // namespace tallimor
