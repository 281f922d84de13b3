// The two slow edit operations beside a plain loop doing the same work on
// the same array in the same run: Arrange of a full list (about 50 million
// comparisons) and an Insert that moves 9999 values. The ratio to report is
// each operation's time over its loop's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <utility>

#include "console/random_unit.h"
#include "edit/arrange.h"
#include "edit/insert.h"
#include "workspace/workspace.h"

namespace {

using tallimor::kListCapacity;
using tallimor::kListSlots;
using List = std::array<float, kListSlots>;

// A full list of marks 0 to 100 in steps of a half, many of them equal.
const List& fullList() {
  static const List list = [] {
    List values{};
    tallimor::RandomUnit random;
    for (int i = 1; i <= kListCapacity; ++i) {
      values[static_cast<std::size_t>(i)] =
          static_cast<float>(static_cast<int>(random.next() * 201)) / 2;
    }
    return values;
  }();
  return list;
}

// The exchange sort as a plain loop: the same comparisons and exchanges.
void plainExchangeSort(float* list, int from, int to) {
  for (int i = from; i <= to - 1; ++i) {
    for (int j = i + 1; j <= to; ++j) {
      if (list[i] > list[j]) std::swap(list[i], list[j]);
    }
  }
}

void BM_ArrangeFullList(benchmark::State& state) {
  List list;
  for (auto _ : state) {
    list = fullList();
    tallimor::arrangeValues(list.data(), 1, kListCapacity, false);
    benchmark::DoNotOptimize(list.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ArrangeFullList)->Unit(benchmark::kMillisecond);

void BM_ArrangeBaselineLoop(benchmark::State& state) {
  List list;
  for (auto _ : state) {
    list = fullList();
    plainExchangeSort(list.data(), 1, kListCapacity);
    benchmark::DoNotOptimize(list.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ArrangeBaselineLoop)->Unit(benchmark::kMillisecond);

// The Insert of one value after position 1 of 9999: 9998 values move back
// and one comes in, 9999 moves. The list content shifts from one round to
// the next, which changes nothing in the work done.
constexpr int kInsertCount = kListCapacity - 1;

void BM_InsertMoving9999(benchmark::State& state) {
  List list = fullList();
  const float gathered[] = {42};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tallimor::insertValues(list.data(), kInsertCount, 1, gathered, 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InsertMoving9999);

void BM_InsertBaselineLoop(benchmark::State& state) {
  List list = fullList();
  const float gathered[] = {42};
  for (auto _ : state) {
    float* values = list.data();
    for (int k = kInsertCount; k >= 2; --k) values[k + 1] = values[k];
    values[2] = gathered[0];
    benchmark::DoNotOptimize(values);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InsertBaselineLoop);

}  // namespace
