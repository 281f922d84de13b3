// The table of escape sequences behind keyOfSequence.
#include "terminal/key_sequence.h"

#include <array>
#include <utility>

#include "console/keys.h"

namespace tallimor {
namespace {

// The forms of the VT220 (numbered, ending in ~), of xterm's normal and
// application cursor modes, and of rxvt (7 and 8 for Home and End).
constexpr std::array<std::pair<std::string_view, int>, 30> kSequences{{
    {"[1~", kKeyHome},    {"[7~", kKeyHome},    {"[H", kKeyHome},     {"OH", kKeyHome},
    {"[4~", kKeyEnd},     {"[8~", kKeyEnd},     {"[F", kKeyEnd},      {"OF", kKeyEnd},
    {"[2~", kKeyInsert},  {"[3~", kKeyDelete},  {"[5~", kKeyPageUp},  {"[6~", kKeyPageDown},
    {"[A", kKeyUp},       {"[B", kKeyDown},     {"[C", kKeyRight},    {"[D", kKeyLeft},
    {"OA", kKeyUp},       {"OB", kKeyDown},     {"OC", kKeyRight},    {"OD", kKeyLeft},
    {"OP", kKeyF1},       {"OQ", kKeyF1 + 1},   {"OR", kKeyF1 + 2},   {"OS", kKeyF1 + 3},
    {"[11~", kKeyF1},     {"[12~", kKeyF1 + 1}, {"[13~", kKeyF1 + 2}, {"[14~", kKeyF1 + 3},
    {"[15~", kKeyF1 + 4}, {"[17~", kKeyF1 + 5},
}};

}  // namespace

int keyOfSequence(std::string_view sequence) {
  for (const auto& [form, key] : kSequences) {
    if (form == sequence) return key;
  }
  return kKeyUnknown;
}

}  // namespace tallimor
