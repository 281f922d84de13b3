// Publishing the list in turns between two copies.
#include "supervisor/published_list.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "journal/list_changes.h"

namespace tallimor {

namespace {

// Whether the fields beside the values hold the same bytes in both lists
// (a sum that is NaN is the same as itself).
bool sameFields(const ListRecord& a, const ListRecord& b) {
  auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  return a.dataCount == b.dataCount && a.result.resultValid == b.result.resultValid &&
         bits(a.result.resultSum) == bits(b.result.resultSum) &&
         bits(a.result.resultAverage) == bits(b.result.resultAverage) &&
         a.result.resultAboveCount == b.result.resultAboveCount &&
         a.result.resultBelowCount == b.result.resultBelowCount &&
         a.result.resultDivideCount == b.result.resultDivideCount &&
         a.result.bandCounts == b.result.bandCounts && a.fileHeaderText == b.fileHeaderText;
}

void copyFields(const ListRecord& from, ListRecord& to) {
  to.dataCount = from.dataCount;
  to.result.resultValid = from.result.resultValid;
  to.result.resultSum = from.result.resultSum;
  to.result.resultAverage = from.result.resultAverage;
  to.result.resultAboveCount = from.result.resultAboveCount;
  to.result.resultBelowCount = from.result.resultBelowCount;
  to.result.resultDivideCount = from.result.resultDivideCount;
  to.result.bandCounts = from.result.bandCounts;
  to.fileHeaderText = from.fileHeaderText;
}

}  // namespace

void PublishedList::publish(const ListRecord& list) {
  // Only the publishing program writes the counter, so a relaxed load finds
  // its own last store.
  const std::uint32_t latest = latest_.load(std::memory_order_relaxed) & 1U;
  const ListRecord& shown = copies_[latest];
  ListRecord& spare = copies_[1U - latest];
  const int count = keptCount(list);
  const int shownCount = keptCount(shown);
  const auto [first, last] = changedValues(list, shown, count);
  if (first > last && sameFields(list, shown)) return;
  // The values to copy: those changed now, those the spare copy lacks, and
  // those past the latest copy's count, where the spare copy's are stale.
  int from = std::min(first, spareFirst_);
  int to = std::max(last, spareLast_);
  if (count > shownCount) {
    from = std::min(from, shownCount + 1);
    to = count;
  }
  from = std::max(from, 1);
  to = std::min(to, count);
  if (from <= to) {
    std::memcpy(spare.DataList.data() + from, list.DataList.data() + from,
                sizeof(float) * static_cast<std::size_t>(to - from + 1));
  }
  copyFields(list, spare);
  spareFirst_ = first;
  spareLast_ = last;
  latest_.store(1U - latest, std::memory_order_release);
}

void PublishedList::copyInto(ListRecord& into) const {
  const std::uint32_t latest = latest_.load(std::memory_order_acquire);
  std::memcpy(static_cast<void*>(&into), &copies_[latest & 1U], sizeof(ListRecord));
}

}  // namespace tallimor
