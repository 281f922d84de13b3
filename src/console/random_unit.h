// The program's pseudo-random generator: one state for the run, the same
// fixed state at every start, never reseeded.
#pragma once

#include <cstdint>

namespace tallimor {

class RandomUnit {
 public:
  // The next value, spread uniformly over [0, 1) in steps of 2^-24.
  float next() {
    // A 64-bit permuted congruential generator (PCG-XSH-RR).
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    auto rot = static_cast<std::uint32_t>(old >> 59U);
    std::uint32_t bits = (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
    return static_cast<float>(bits >> 8U) * (1.0F / 16777216.0F);
  }

 private:
  std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace tallimor
