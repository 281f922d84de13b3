// Comparing two lists' values: once as a whole, then by blocks from each end.
#include "journal/list_changes.h"

#include <cstddef>
#include <cstring>

namespace tallimor {
namespace {

// Values are compared in blocks of this many bytes before one by one.
constexpr std::size_t kCompareBlock = 256;

}  // namespace

std::pair<int, int> changedValues(const ListRecord& now, const ListRecord& before, int count) {
  if (count <= 0) return {1, 0};
  const auto* a = reinterpret_cast<const unsigned char*>(now.DataList.data() + 1);
  const auto* b = reinterpret_cast<const unsigned char*>(before.DataList.data() + 1);
  const std::size_t size = 4 * static_cast<std::size_t>(count);
  if (std::memcmp(a, b, size) == 0) return {1, 0};
  std::size_t low = 0;
  while (low + kCompareBlock <= size && std::memcmp(a + low, b + low, kCompareBlock) == 0) {
    low += kCompareBlock;
  }
  while (std::memcmp(a + low, b + low, 4) == 0) low += 4;
  std::size_t high = size;
  while (high - low >= kCompareBlock &&
         std::memcmp(a + high - kCompareBlock, b + high - kCompareBlock, kCompareBlock) == 0) {
    high -= kCompareBlock;
  }
  while (std::memcmp(a + high - 4, b + high - 4, 4) == 0) high -= 4;
  return {static_cast<int>(low / 4) + 1, static_cast<int>(high / 4)};
}

}  // namespace tallimor
