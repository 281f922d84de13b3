// The supervisor's copy of the list is one the program published whole:
// a program killed in the middle of an operation that moves values in place
// leaves the list as it was before the operation or after it.
#include "supervisor/published_list.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <new>
#include <thread>
#include <vector>

#include "edit/arrange.h"
#include "edit/delete.h"
#include "edit/insert.h"

namespace tallimor {
namespace {

// The stretch the Delete takes out and the Insert puts back.
constexpr int kStretchFrom = 101;
constexpr int kStretchTo = 5100;

// Values without two alike, in no order.
ListRecord scrambledFullList() {
  ListRecord list{};
  list.dataCount = kListCapacity;
  for (int i = 1; i <= kListCapacity; ++i) {
    list.DataList[static_cast<std::size_t>(i)] = static_cast<float>((i * 7919) % 10007);
  }
  return list;
}

// One round of the operations the program runs in place, each followed by
// the publish that comes before the next frame: Arrange up, Arrange down,
// Delete of a stretch, Insert of the same stretch where it was.
void operationRound(ListRecord& list, PublishedList& published) {
  float* values = list.DataList.data();
  arrangeValues(values, 1, list.dataCount, false);
  published.publish(list);
  arrangeValues(values, 1, list.dataCount, true);
  published.publish(list);
  const std::vector<float> stretch(values + kStretchFrom, values + kStretchTo + 1);
  list.dataCount = removeValues(values, list.dataCount, kStretchFrom, kStretchTo, false);
  published.publish(list);
  list.dataCount = insertValues(values, list.dataCount, kStretchFrom - 1, stretch.data(),
                                static_cast<int>(stretch.size()));
  published.publish(list);
}

// The lists a round publishes, the first one included.
std::vector<std::vector<float>> publishedStates() {
  ListRecord list = scrambledFullList();
  std::vector<std::vector<float>> states;
  auto keep = [&] {
    states.emplace_back(list.DataList.begin() + 1, list.DataList.begin() + 1 + list.dataCount);
  };
  keep();
  float* values = list.DataList.data();
  arrangeValues(values, 1, list.dataCount, false);
  keep();
  arrangeValues(values, 1, list.dataCount, true);
  keep();
  list.dataCount = removeValues(values, list.dataCount, kStretchFrom, kStretchTo, false);
  keep();
  return states;
}

TEST(PublishedList, AProgramKilledMidOperationLeavesAWholeList) {
  void* page = mmap(nullptr, sizeof(PublishedList), PROT_READ | PROT_WRITE,
                    MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  const std::vector<std::vector<float>> states = publishedStates();

  // Kills spread over a few rounds; nearly every one lands inside an
  // Arrange, which takes far longer than a publish.
  for (int killAfterMs = 3; killAfterMs <= 120; killAfterMs += 13) {
    auto* published = new (page) PublishedList;
    ListRecord list = scrambledFullList();
    published->publish(list);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) operationRound(list, *published);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    static ListRecord copy;
    published->copyInto(copy);
    const std::vector<float> copied(copy.DataList.begin() + 1,
                                    copy.DataList.begin() + 1 + copy.dataCount);
    EXPECT_NE(std::find(states.begin(), states.end(), copied), states.end())
        << "killed after " << killAfterMs << " ms: a list of " << copy.dataCount
        << " values that no operation left";
  }
  munmap(page, sizeof(PublishedList));
}

// A list of the values, with a result whose sum is given.
ListRecord listOf(const std::vector<float>& values, float sum = 0) {
  ListRecord list{};
  list.dataCount = static_cast<std::int16_t>(values.size());
  std::copy(values.begin(), values.end(), list.DataList.begin() + 1);
  list.result.resultValid = sum != 0 ? 1 : 0;
  list.result.resultSum = sum;
  return list;
}

TEST(PublishedList, EveryPublishLeavesExactlyTheListPublished) {
  // Lists that grow, shrink and grow again over values left from before,
  // change at either end or only in their result, or stay as they were.
  const ListRecord steps[] = {
      listOf({1, 2, 3}),
      listOf({1}),
      listOf({4}),
      listOf({4, 2, 3}),
      listOf({4, 2, 3}),
      listOf({4, 2, 3}, 9),
      listOf({0, 2, 3, 5, 6}),
      listOf({0, 2, 3, 5}),
      listOf({-0.0F, 2, 3, 5, 6, 7}),
      listOf({}),
      listOf({1, 2, 3}),
  };
  static PublishedList published;
  static ListRecord copy;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const ListRecord& list = steps[i];
    published.publish(list);
    published.copyInto(copy);
    ASSERT_EQ(copy.dataCount, list.dataCount) << "step " << i;
    EXPECT_EQ(std::memcmp(copy.DataList.data() + 1, list.DataList.data() + 1,
                          sizeof(float) * static_cast<std::size_t>(list.dataCount)),
              0)
        << "step " << i;
    EXPECT_EQ(copy.result.resultValid, list.result.resultValid) << "step " << i;
    EXPECT_EQ(copy.result.resultSum, list.result.resultSum) << "step " << i;
  }
}

}  // namespace
}  // namespace tallimor
