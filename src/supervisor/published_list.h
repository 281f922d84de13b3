// The list as the supervisor may copy it: always one the user was shown,
// whole, never one an operation was half-way through.
//
// The program works on its own list in place (Arrange, Delete and Insert
// move values about) and publishes it before each frame is shown. Two
// copies take turns: a publish fills the one not in use and only then, with
// a release store, makes it the latest. A program killed at any instant
// leaves the latest copy as it was published, so a copy taken after an
// acquire load of its number is the list before an operation or after it.
// The record lives in memory shared by two processes, so its counter must
// work without a lock.
//
// A publish costs one comparison with the latest copy and a copy of what
// changed: the spare copy is brought up to date by the values that differ
// from the list, those the publish before changed (which the spare copy
// still lacks) and those past its count. A list the same as the latest is
// not published again.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "records/list_record.h"

namespace tallimor {

class PublishedList {
 public:
  // Makes a copy of the list the latest one.
  void publish(const ListRecord& list);
  // The latest published list (an empty one before the first publish).
  void copyInto(ListRecord& into) const;

 private:
  std::atomic<std::uint32_t> latest_{0};
  std::array<ListRecord, 2> copies_{};
  // The values the spare copy may still differ in from the latest one, of
  // those up to the latest's count (none when first > last). Only the
  // publishing program uses them.
  int spareFirst_ = 1;
  int spareLast_ = 0;
};
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

}  // namespace tallimor
