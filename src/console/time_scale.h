// The tests' time scale for the program's pauses and tunes.
#pragma once

namespace tallimor {

// The environment variable a test sets to run the timed screens faster.
inline constexpr const char* kTimeScaleVariable = "TALLIMOR_TIME_SCALE";

// The factor a setting of the variable names: a plain number above 0 and at
// most 1. Anything else, and no setting (null), gives 1: the program's own
// timings.
double timeScaleFrom(const char* setting);

}  // namespace tallimor
