// Publishing the list in turns between two copies.
#include "recovery/published_list.h"

#include <cstring>

namespace tallimor {

void PublishedList::publish(const ListRecord& list) {
  // Only the publishing program writes the counter, so a relaxed load finds
  // its own last store.
  const std::uint32_t spare = 1U - latest_.load(std::memory_order_relaxed);
  std::memcpy(static_cast<void*>(&copies_[spare]), &list, sizeof(ListRecord));
  latest_.store(spare, std::memory_order_release);
}

void PublishedList::copyInto(ListRecord& into) const {
  const std::uint32_t latest = latest_.load(std::memory_order_acquire);
  std::memcpy(static_cast<void*>(&into), &copies_[latest & 1U], sizeof(ListRecord));
}

}  // namespace tallimor
