// Escape sequences of keys in every form terminals send them.
#include "terminal/key_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"

namespace tallimor {
namespace {

TEST(KeySequence, HomeAndEndInEveryForm) {
  for (const char* home : {"[1~", "[H", "OH", "[7~"})
    EXPECT_EQ(keyOfSequence(home), kKeyHome) << home;
  for (const char* end : {"[4~", "[F", "OF", "[8~"}) EXPECT_EQ(keyOfSequence(end), kKeyEnd) << end;
}

TEST(KeySequence, OtherKeysAndSequencesThatAreNone) {
  const struct {
    const char* sequence;
    int key;
  } cases[] = {
      {"[5~", kKeyPageUp},
      {"[6~", kKeyPageDown},
      {"OA", kKeyUp},
      {"[D", kKeyLeft},
      {"[17~", kKeyF1 + 5},
      {"OP", kKeyF1},
      // Not keys of ours: a prefix, a modifier, a report, nothing at all.
      {"[1", kKeyUnknown},
      {"[1;5H", kKeyUnknown},
      {"[200~", kKeyUnknown},
      {"", kKeyUnknown},
      {"[9~", kKeyUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(keyOfSequence(c.sequence), c.key) << c.sequence;
}

}  // namespace
}  // namespace tallimor
