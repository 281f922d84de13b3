// How a fuzzer reports a broken property: it names it and aborts, so the
// fuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace tallimor::fuzzing {

// Aborts with the property's description when it does not hold.
inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", property);
  std::abort();
}

}  // namespace tallimor::fuzzing
